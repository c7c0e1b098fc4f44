/*
 * Cuts chunks off 1 MB blocks by moving a mark forward and links each to the end of its list.
 * Chunk sizes follow from a chunk's number alone, so growing, counting and reading must all use
 * the same size rule. Blocks are never freed singly, only taken again from the first after a
 * reset.
 */
#include "activitylog/word_chunks.h"

#include <algorithm>
#include <cstring>

namespace vk::activitylog {

namespace {

// A chunk: the address of the next chunk (two words), then its words.
constexpr std::size_t kLinkWords = 2;
constexpr std::size_t kFirstChunkWords = 4;
constexpr std::size_t kLargestChunkWords = 1024;
constexpr std::size_t kBlockWords = std::size_t{1} << 18;  // 1 MB

std::uint32_t* link_of(const std::uint32_t* chunk) {
    std::uint32_t* next = nullptr;
    std::memcpy(&next, chunk, sizeof next);
    return next;
}

void set_link(std::uint32_t* chunk, std::uint32_t* next) {
    std::memcpy(chunk, &next, sizeof next);
}

}  // namespace

static_assert(sizeof(std::uint32_t*) <= kLinkWords * sizeof(std::uint32_t));

// Doubles from 4 words: number 7 holds 512, number 8 and later 1024. The test on n also keeps the
// shift in range.
std::size_t WordChunks::chunk_words(std::uint32_t n) {
    return n >= 8 ? kLargestChunkWords : std::min(kFirstChunkWords << n, kLargestChunkWords);
}

void WordChunks::add_chunk(WordList& list) {
    const std::size_t words = chunk_words(list.chunks);
    const std::size_t whole = kLinkWords + words;
    // A chunk must lie within one block, so a remainder too short for it stays unused.
    if (blocks_.empty() || block_taken_ + whole > kBlockWords) {
        if (!blocks_.empty()) ++block_;
        if (block_ == blocks_.size()) {
            blocks_.emplace_back(new std::uint32_t[kBlockWords]);
        }
        block_taken_ = 0;
    }
    std::uint32_t* chunk = blocks_[block_].get() + block_taken_;
    block_taken_ += whole;
    bytes_used_ += whole * sizeof(std::uint32_t);
    set_link(chunk, nullptr);
    if (list.tail != nullptr) {
        set_link(list.tail, chunk);
    } else {
        list.head = chunk;
    }
    list.tail = chunk;
    list.at = chunk + kLinkWords;
    list.end = list.at + words;
    ++list.chunks;
}

// Lists filled earlier must not be used afterwards, as their chunks are handed out again.
void WordChunks::reset() {
    block_ = 0;
    block_taken_ = 0;
    bytes_used_ = 0;
}

std::size_t WordChunks::size_of(const WordList& list) {
    if (list.tail == nullptr) return 0;
    std::size_t words = static_cast<std::size_t>(list.at - (list.tail + kLinkWords));
    // Chunks before the last are full: three chunks with 5 words in the last make 5 + 4 + 8 = 17.
    for (std::uint32_t n = 0; n + 1 < list.chunks; ++n) words += chunk_words(n);
    return words;
}

bool WordListReader::next_chunk(const std::uint32_t*& at, const std::uint32_t*& end) {
    if (list_ == nullptr) return false;
    chunk_ = chunk_ == nullptr ? list_->head : link_of(chunk_);
    if (chunk_ == nullptr) return false;
    at = chunk_ + kLinkWords;
    // The last chunk is read only up to where the next push would write.
    end = chunk_ == list_->tail ? list_->at : at + WordChunks::chunk_words(number_);
    ++number_;
    return true;
}

}  // namespace vk::activitylog
