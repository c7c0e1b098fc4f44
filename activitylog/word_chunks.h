#pragma once
// Lists of 32-bit words that each grow a chunk at a time, side by side in a few large
// blocks of memory: thousands of lists of any length waste little, and a list never
// moves or is copied as it grows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vk::activitylog {

// One list. Its chunks are linked, each beginning with the address of the next, and grow
// from a few words to a bound as the list does.
struct WordList {
    std::uint32_t* at = nullptr;    // where the next word goes
    std::uint32_t* end = nullptr;   // the end of the last chunk
    std::uint32_t* head = nullptr;  // the first chunk
    std::uint32_t* tail = nullptr;  // the last chunk
    std::uint32_t chunks = 0;
};

class WordChunks {
  public:
    WordChunks() = default;
    WordChunks(const WordChunks&) = delete;
    WordChunks& operator=(const WordChunks&) = delete;

    void push(WordList& list, std::uint32_t word) {
        if (list.at == list.end) add_chunk(list);
        *list.at++ = word;
    }
    // The memory the chunks handed out take.
    std::size_t bytes_used() const { return bytes_used_; }
    // Forgets every list; the blocks stay for the lists that come next.
    void reset();

    // The words a list holds.
    static std::size_t size_of(const WordList& list);
    // The words a list's chunk number n can hold.
    static std::size_t chunk_words(std::uint32_t n);

  private:
    void add_chunk(WordList& list);

    std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
    std::size_t block_ = 0;        // the block chunks are taken from
    std::size_t block_taken_ = 0;  // of it, in words
    std::size_t bytes_used_ = 0;
};

// The words of a list, a chunk at a time, in the order they were pushed.
class WordListReader {
  public:
    WordListReader() = default;
    explicit WordListReader(const WordList& list) : list_(&list) {}
    // The next chunk's words as [at, end); false after the last.
    bool next_chunk(const std::uint32_t*& at, const std::uint32_t*& end);

  private:
    const WordList* list_ = nullptr;
    const std::uint32_t* chunk_ = nullptr;
    std::uint32_t number_ = 0;
};

}  // namespace vk::activitylog
