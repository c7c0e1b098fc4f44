#include "platform/key_parser.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/cp437.h"

namespace vk {

namespace {

constexpr std::uint8_t kEscByte = 0x1B;
// Longer than any key sequence; a run this long is noise and is dropped whole.
constexpr std::size_t kLongestSequence = 64;

// Modifier bits as xterm numbers them in its parameter (value - 1).
constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

struct SequenceKey {
    std::string_view sequence;  // the bytes after ESC, modifier parameters taken out
    Key key;
    unsigned modifiers;  // what the sequence itself implies (rxvt's shifted and ctrl keys)
};

constexpr Key ext(std::uint8_t scan) {
    return Key::extended(scan);
}
constexpr Key chr(char c) {
    return Key::character(static_cast<std::uint8_t>(c));
}

// The sequences of xterm (normal and application cursor mode), tmux, rxvt and the Linux
// console. Modifier parameters ("1;5", ";2") are stripped before the lookup and applied
// afterwards, so each key is listed once per form.
constexpr std::array kSequences = {
    // Cursor keys.
    SequenceKey{"[A", ext(scan::kUp), 0},
    SequenceKey{"[B", ext(scan::kDown), 0},
    SequenceKey{"[C", ext(scan::kRight), 0},
    SequenceKey{"[D", ext(scan::kLeft), 0},
    SequenceKey{"OA", ext(scan::kUp), 0},
    SequenceKey{"OB", ext(scan::kDown), 0},
    SequenceKey{"OC", ext(scan::kRight), 0},
    SequenceKey{"OD", ext(scan::kLeft), 0},
    SequenceKey{"[a", ext(scan::kUp), kShift},
    SequenceKey{"[b", ext(scan::kDown), kShift},
    SequenceKey{"[c", ext(scan::kRight), kShift},
    SequenceKey{"[d", ext(scan::kLeft), kShift},
    SequenceKey{"Oa", ext(scan::kUp), kCtrl},
    SequenceKey{"Ob", ext(scan::kDown), kCtrl},
    SequenceKey{"Oc", ext(scan::kRight), kCtrl},
    SequenceKey{"Od", ext(scan::kLeft), kCtrl},
    // The editing block.
    SequenceKey{"[H", ext(scan::kHome), 0},
    SequenceKey{"OH", ext(scan::kHome), 0},
    SequenceKey{"[1~", ext(scan::kHome), 0},
    SequenceKey{"[7~", ext(scan::kHome), 0},
    SequenceKey{"[F", ext(scan::kEnd), 0},
    SequenceKey{"OF", ext(scan::kEnd), 0},
    SequenceKey{"[4~", ext(scan::kEnd), 0},
    SequenceKey{"[8~", ext(scan::kEnd), 0},
    SequenceKey{"[2~", ext(scan::kIns), 0},
    SequenceKey{"[3~", ext(scan::kDel), 0},
    SequenceKey{"[5~", ext(scan::kPgUp), 0},
    SequenceKey{"[6~", ext(scan::kPgDn), 0},
    SequenceKey{"[Z", ext(scan::kShiftTab), 0},
    // Function keys.
    SequenceKey{"OP", ext(scan::kF1), 0},
    SequenceKey{"OQ", ext(scan::kF2), 0},
    SequenceKey{"OR", ext(scan::kF3), 0},
    SequenceKey{"OS", ext(scan::kF4), 0},
    SequenceKey{"[P", ext(scan::kF1), 0},
    SequenceKey{"[Q", ext(scan::kF2), 0},
    SequenceKey{"[R", ext(scan::kF3), 0},
    SequenceKey{"[S", ext(scan::kF4), 0},
    SequenceKey{"[11~", ext(scan::kF1), 0},
    SequenceKey{"[12~", ext(scan::kF2), 0},
    SequenceKey{"[13~", ext(scan::kF3), 0},
    SequenceKey{"[14~", ext(scan::kF4), 0},
    SequenceKey{"[15~", ext(scan::kF5), 0},
    SequenceKey{"[17~", ext(scan::kF6), 0},
    SequenceKey{"[18~", ext(scan::kF7), 0},
    SequenceKey{"[19~", ext(scan::kF8), 0},
    SequenceKey{"[20~", ext(scan::kF9), 0},
    SequenceKey{"[21~", ext(scan::kF10), 0},
    SequenceKey{"[23~", ext(scan::kF11), 0},
    SequenceKey{"[24~", ext(scan::kF12), 0},
    SequenceKey{"[[A", ext(scan::kF1), 0},
    SequenceKey{"[[B", ext(scan::kF2), 0},
    SequenceKey{"[[C", ext(scan::kF3), 0},
    SequenceKey{"[[D", ext(scan::kF4), 0},
    SequenceKey{"[[E", ext(scan::kF5), 0},
    // The numeric keypad in application mode, left on by an earlier program.
    SequenceKey{"OM", chr('\r'), 0},
    SequenceKey{"Oj", chr('*'), 0},
    SequenceKey{"Ok", chr('+'), 0},
    SequenceKey{"Ol", chr(','), 0},
    SequenceKey{"Om", chr('-'), 0},
    SequenceKey{"On", chr('.'), 0},
    SequenceKey{"Oo", chr('/'), 0},
    SequenceKey{"Op", chr('0'), 0},
    SequenceKey{"Oq", chr('1'), 0},
    SequenceKey{"Or", chr('2'), 0},
    SequenceKey{"Os", chr('3'), 0},
    SequenceKey{"Ot", chr('4'), 0},
    SequenceKey{"Ou", chr('5'), 0},
    SequenceKey{"Ov", chr('6'), 0},
    SequenceKey{"Ow", chr('7'), 0},
    SequenceKey{"Ox", chr('8'), 0},
    SequenceKey{"Oy", chr('9'), 0},
    SequenceKey{"OX", chr('='), 0},
};

struct ModifiedScan {
    std::uint8_t plain;
    std::uint8_t with_ctrl;
};

// The keys of the cursor block that have a scan code of their own with Ctrl held.
constexpr std::array kCtrlScans = {
    ModifiedScan{scan::kLeft, scan::kCtrlLeft}, ModifiedScan{scan::kRight, scan::kCtrlRight},
    ModifiedScan{scan::kHome, scan::kCtrlHome}, ModifiedScan{scan::kEnd, scan::kCtrlEnd},
    ModifiedScan{scan::kPgUp, scan::kCtrlPgUp}, ModifiedScan{scan::kPgDn, scan::kCtrlPgDn},
};

// F1-F10 with Shift, Ctrl and Alt: three runs of ten scan codes. F11 and F12 came later
// and have their own run: Shift, Ctrl and Alt, two codes each.
constexpr std::uint8_t kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
constexpr std::uint8_t kShiftF11 = 135, kCtrlF11 = 137, kAltF11 = 139;

// Alt+letter scan codes, 'a' to 'z': the key's position on the PC keyboard.
constexpr std::array<std::uint8_t, 26> kAltLetters = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

// Alt on the top row: '1'-'9', '0', '-', '='.
constexpr std::string_view kAltTopRow = "1234567890-=";
constexpr std::uint8_t kAltTopRowFirstScan = 120;

// The PC reports Ctrl+@ (the NUL a terminal sends for Ctrl+Space) as an extended key.
constexpr std::uint8_t kCtrlAtScan = 3;

Key apply_modifiers(Key key, unsigned modifiers) {
    if (!key.is_extended() || modifiers == 0) return key;
    if ((modifiers & kMeta) != 0) modifiers |= kAlt;
    const std::uint8_t s = key.scan;
    if (s >= scan::kF1 && s <= scan::kF10) {
        // The BIOS looks at Alt first, then Ctrl, then Shift.
        const auto offset = static_cast<std::uint8_t>(s - scan::kF1);
        if ((modifiers & kAlt) != 0) return ext(static_cast<std::uint8_t>(kAltF1 + offset));
        if ((modifiers & kCtrl) != 0) return ext(static_cast<std::uint8_t>(kCtrlF1 + offset));
        if ((modifiers & kShift) != 0) return ext(static_cast<std::uint8_t>(kShiftF1 + offset));
        return key;
    }
    if (s == scan::kF11 || s == scan::kF12) {
        const auto offset = static_cast<std::uint8_t>(s - scan::kF11);
        if ((modifiers & kAlt) != 0) return ext(static_cast<std::uint8_t>(kAltF11 + offset));
        if ((modifiers & kCtrl) != 0) return ext(static_cast<std::uint8_t>(kCtrlF11 + offset));
        if ((modifiers & kShift) != 0) return ext(static_cast<std::uint8_t>(kShiftF11 + offset));
        return key;
    }
    if ((modifiers & kCtrl) != 0) {
        for (const ModifiedScan& m : kCtrlScans) {
            if (m.plain == s) return ext(m.with_ctrl);
        }
    }
    // Keys without a code of their own for the modifier come through as the plain key.
    return key;
}

std::optional<Key> lookup(std::string_view sequence, unsigned modifiers) {
    for (const SequenceKey& entry : kSequences) {
        if (entry.sequence == sequence) {
            return apply_modifiers(entry.key, entry.modifiers | modifiers);
        }
    }
    return std::nullopt;
}

bool is_parameter(std::uint8_t b) {
    return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate(std::uint8_t b) {
    return b >= 0x20 && b <= 0x2F;
}
bool is_final(std::uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

// Parameters "a;b;c" as numbers; an empty field is 0. Only digits and ';' are keys'
// parameters; anything else (private markers such as '?' or '>') makes this no key.
std::optional<std::vector<int>> numbers_of(std::string_view params) {
    std::vector<int> numbers;
    if (params.empty()) return numbers;
    while (true) {
        const std::size_t end = params.find(';');
        const std::string_view field = params.substr(0, end);
        int value = 0;
        if (!field.empty()) {
            const auto [ptr, ec] =
                std::from_chars(field.data(), field.data() + field.size(), value);
            if (ec != std::errc{} || ptr != field.data() + field.size()) return std::nullopt;
        }
        numbers.push_back(value);
        if (end == std::string_view::npos) break;
        params.remove_prefix(end + 1);
    }
    return numbers;
}

// xterm's modifier parameter: 1 + the modifier bits.
unsigned modifiers_of(int parameter) {
    return parameter > 1 ? static_cast<unsigned>(parameter - 1) : 0u;
}

// extra: modifiers that come from outside the sequence (an Esc in front of it means Alt).
std::optional<Key> csi_key(std::string_view params, std::uint8_t final_byte, unsigned extra) {
    const auto numbers = numbers_of(params);
    if (!numbers) return std::nullopt;
    const char f = static_cast<char>(final_byte);
    if (f == '~' || f == '^' || f == '$' || f == '@') {
        // "CSI n ; m ~" (xterm), with rxvt's '^' for Ctrl, '$' for Shift, '@' for both.
        if (numbers->empty() || numbers->size() > 2) return std::nullopt;
        unsigned modifiers = extra | (numbers->size() == 2 ? modifiers_of((*numbers)[1]) : 0u);
        if (f == '^' || f == '@') modifiers |= kCtrl;
        if (f == '$' || f == '@') modifiers |= kShift;
        return lookup("[" + std::to_string((*numbers)[0]) + "~", modifiers);
    }
    // "CSI X" or "CSI 1 ; m X".
    if (numbers->size() > 2 || (!numbers->empty() && (*numbers)[0] > 1)) return std::nullopt;
    const unsigned modifiers = extra | (numbers->size() == 2 ? modifiers_of((*numbers)[1]) : 0u);
    return lookup(std::string{'[', f}, modifiers);
}

std::optional<Key> ss3_key(std::string_view params, std::uint8_t final_byte, unsigned extra) {
    // Some terminals put the modifier into SS3 as well: "ESC O 5 P" or "ESC O 1 ; 5 P".
    const auto numbers = numbers_of(params);
    if (!numbers) return std::nullopt;
    const unsigned modifiers = extra | (numbers->empty() ? 0u : modifiers_of(numbers->back()));
    return lookup(std::string{'O', static_cast<char>(final_byte)}, modifiers);
}

// What the bytes at the front of the queue make.
struct Outcome {
    // kSkipRest: drop, and the sequence goes on beyond the bytes seen (it was too long).
    enum Kind { kKey, kDrop, kSkipRest, kWait } kind;
    Key key;
    std::size_t used;    // bytes taken from the front (for kKey and kDrop)
    bool whole = false;  // the bytes used are a sequence up to and including its final byte

    static Outcome key_of(Key k, std::size_t used) { return {kKey, k, used}; }
    static Outcome drop(std::size_t used) { return {kDrop, Key{}, used}; }
    static Outcome skip_rest(std::size_t used) { return {kSkipRest, Key{}, used}; }
    static Outcome wait() { return {kWait, Key{}, 0}; }
    // A whole sequence: its key, or, when it means nothing here, swallowed.
    static Outcome sequence(std::optional<Key> k, std::size_t used) {
        Outcome o = k ? key_of(*k, used) : drop(used);
        o.whole = true;
        return o;
    }
};

// run: bytes that came close enough together to belong to one key. complete: no more
// bytes will join the run, so what is unfinished in it is all there is. cut: the run
// stopped at kLongestSequence while its bytes went on.
class RunDecoder {
  public:
    RunDecoder(std::string_view run, bool complete, bool cut)
        : run_(run), complete_(complete), cut_(cut) {}

    Outcome decode() const {
        const auto first = byte(0);
        if (first == kEscByte) return escape();
        if (first >= 0x80) return utf8();
        return Outcome::key_of(plain(first), 1);
    }

  private:
    std::uint8_t byte(std::size_t i) const { return static_cast<std::uint8_t>(run_[i]); }
    std::size_t size() const { return run_.size(); }

    // Waits for more bytes, or, when none will come, treats the bytes so far with fallback.
    Outcome unfinished(Outcome fallback) const { return complete_ ? fallback : Outcome::wait(); }

    static Key plain(std::uint8_t b) {
        switch (b) {
            case 0x7F:
            case 0x08:
                return Key::character(ascii::kBackspace);
            case '\r':
            case '\n':
                return Key::character(ascii::kEnter);
            case 0x00:
                return Key::extended(kCtrlAtScan);
            default:
                return Key::character(b);
        }
    }

    Outcome escape() const {
        const Outcome esc_key = Outcome::key_of(Key::character(ascii::kEsc), 1);
        if (size() == 1) return unfinished(esc_key);
        const std::uint8_t second = byte(1);
        if (second == '[') return csi(0);
        if (second == 'O') return ss3(0);
        if (second == kEscByte) return alt_prefixed();
        if (is_letter(static_cast<char>(second))) {
            const char letter = upper_ascii(static_cast<char>(second));
            return Outcome::key_of(ext(kAltLetters[letter - 'A']), 2);
        }
        if (const auto pos = kAltTopRow.find(static_cast<char>(second));
            pos != std::string_view::npos) {
            return Outcome::key_of(ext(static_cast<std::uint8_t>(kAltTopRowFirstScan + pos)), 2);
        }
        // ESC and a key that has no Alt code: an Esc, and the next byte afresh.
        return esc_key;
    }

    // rxvt sends Alt with a cursor or function key as an ESC in front of the key's own
    // sequence. An ESC followed by anything else is the Esc key, and the rest starts anew.
    Outcome alt_prefixed() const {
        const Outcome esc_key = Outcome::key_of(Key::character(ascii::kEsc), 1);
        if (size() == 2) return unfinished(esc_key);
        if (byte(2) != '[' && byte(2) != 'O') return esc_key;
        const RunDecoder rest(run_.substr(1), complete_, cut_);
        Outcome inner = byte(2) == '[' ? rest.csi(kAlt) : rest.ss3(kAlt);
        if (inner.kind == Outcome::kWait) return inner;
        if (!inner.whole) return esc_key;
        ++inner.used;
        return inner;
    }

    Outcome csi(unsigned extra) const {
        if (size() == 2) return unfinished(Outcome::drop(2));
        if (byte(2) == '[') {
            // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
            if (size() == 3) return unfinished(Outcome::drop(3));
            if (!is_final(byte(3))) return Outcome::drop(3);
            return Outcome::sequence(lookup(run_.substr(1, 3), extra), 4);
        }
        std::size_t i = 2;
        while (i < size() && is_parameter(byte(i))) ++i;
        const std::string_view params = run_.substr(2, i - 2);
        // rxvt ends shifted keys with '$', which the standard counts as an intermediate byte.
        const bool rxvt_shifted = i < size() && byte(i) == '$' && !params.empty() &&
                                  params.find_first_not_of("0123456789") == std::string_view::npos;
        if (rxvt_shifted) return Outcome::sequence(csi_key(params, '$', extra), i + 1);
        bool has_intermediates = false;
        while (i < size() && is_intermediate(byte(i))) {
            ++i;
            has_intermediates = true;
        }
        if (i == size()) return unfinished_sequence();
        if (!is_final(byte(i))) return Outcome::drop(i);  // broken off: the byte starts anew
        if (has_intermediates) return Outcome::sequence(std::nullopt, i + 1);
        return Outcome::sequence(csi_key(params, byte(i), extra), i + 1);
    }

    Outcome ss3(unsigned extra) const {
        const Outcome alt_o = Outcome::key_of(ext(kAltLetters['o' - 'a']), 2);
        if (size() == 2) return unfinished(alt_o);
        std::size_t i = 2;
        while (i < size() && is_parameter(byte(i))) ++i;
        if (i == size()) return unfinished_sequence();
        if (!is_final(byte(i))) return i == 2 ? alt_o : Outcome::drop(i);
        return Outcome::sequence(ss3_key(run_.substr(2, i - 2), byte(i), extra), i + 1);
    }

    Outcome utf8() const {
        const std::uint8_t lead = byte(0);
        std::size_t length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        } else {
            return Outcome::drop(1);
        }
        for (std::size_t i = 1; i < length; ++i) {
            if (i == size()) return unfinished(Outcome::drop(i));
            if ((byte(i) & 0xC0) != 0x80) return Outcome::drop(i);
        }
        const std::string converted = utf8_to_cp437(run_.substr(0, length));
        const auto ch = static_cast<std::uint8_t>(converted[0]);
        // A character that CP437 lacks cannot be typed on the PC; neither can one whose
        // CP437 byte lies in the control range (a typed arrow glyph must not arrive as Esc
        // or Ctrl+X). Either comes as the key no program takes, so it is refused aloud.
        if (converted.size() != 1 || ch == '?' || ch < 0x20 || ch == 0x7F) {
            return Outcome::key_of(ext(scan::kUnmappable), length);
        }
        return Outcome::key_of(Key::character(ch), length);
    }

    // An unfinished CSI or SS3 at the end of the run.
    Outcome unfinished_sequence() const {
        if (cut_) return Outcome::skip_rest(size());
        return unfinished(Outcome::drop(size()));
    }

    std::string_view run_;
    bool complete_;
    bool cut_;
};

}  // namespace

void KeyParser::feed(std::uint8_t byte, std::int64_t now_ms) {
    pending_.push_back(TimedByte{byte, now_ms});
    // Decoded at once, so that only the bytes of one unfinished key are ever kept.
    decode(now_ms);
}

std::optional<Key> KeyParser::next(std::int64_t now_ms) {
    if (keys_.empty()) decode(now_ms);
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    if (keys_.empty()) dropping_ = false;
    return key;
}

void KeyParser::decode(std::int64_t now_ms) {
    while (!pending_.empty()) {
        if (skipping_) {
            // The rest of an overlong sequence: up to and including its final byte.
            const std::uint8_t b = pending_.front().value;
            if (!is_parameter(b) && !is_intermediate(b)) {
                skipping_ = false;
                if (!is_final(b)) continue;
            }
            pending_.pop_front();
            continue;
        }
        // The run: the front bytes, each within the gap of the one before it.
        std::string run(1, static_cast<char>(pending_[0].value));
        std::size_t i = 1;
        while (i < pending_.size() && run.size() < kLongestSequence &&
               pending_[i].at_ms - pending_[i - 1].at_ms < kSequenceGapMs) {
            run.push_back(static_cast<char>(pending_[i].value));
            ++i;
        }
        const bool cut = run.size() >= kLongestSequence;
        const bool complete =
            cut || i < pending_.size() || now_ms - pending_[i - 1].at_ms >= kSequenceGapMs;
        const Outcome outcome = RunDecoder(run, complete, cut).decode();
        if (outcome.kind == Outcome::kWait) return;
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(outcome.used));
        if (outcome.kind == Outcome::kSkipRest) skipping_ = true;
        if (outcome.kind == Outcome::kKey) {
            if (keys_.size() < kTypeAheadKeys) {
                keys_.push_back(outcome.key);
            } else if (!std::exchange(dropping_, true)) {
                overflow_signal_ = true;
            }
        }
    }
}

std::optional<std::int64_t> KeyParser::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return pending_.back().at_ms + kSequenceGapMs;
}

}  // namespace vk
