/*
 * Feeds bytes with made-up timestamps to a KeyParser and compares the keys it gives back with the
 * expected ones. Table tests pass their rows to check, which sends each through keys_of: a new
 * parser gets the row's bytes under one timestamp and is then drained twice, at that moment and
 * one gap later. The later tests drive a parser by hand, because their results turn on when a byte
 * arrived, when next is asked, or how many keys are waiting. Time comes in only as an argument of
 * feed and next, so no test has to sleep.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_parser.h"

namespace vk::test {

// The kind goes in front because both kinds use the same numbers: "scan 72" is the Up key, "char
// 72" the letter H. The casts to int make the stream print a number where a byte-sized value would
// come out as a raw character.
void PrintTo(const Key& k, std::ostream* os) {
    if (k.is_extended()) {
        *os << "scan " << static_cast<int>(k.scan);
    } else {
        *os << "char " << static_cast<int>(k.ch);
    }
}

namespace {

// Takes an int so that a row can give a letter or a code page number such as 130. Values must lie
// in 0 to 255; the cast would turn 256 into 0.
Key ch(int c) {
    return Key::character(static_cast<std::uint8_t>(c));
}
// A key that has no character, named by the PC's extended key code. It does not equal a character
// key of the same number, so sc(255) and ch(255) are different results. The range is that of ch.
Key sc(int s) {
    return Key::extended(static_cast<std::uint8_t>(s));
}

// Everything the parser makes of bytes that all arrive at once, including what a lone
// Esc at the end turns into after the pause.
std::vector<Key> keys_of(const std::string& bytes) {
    KeyParser parser;
    // One timestamp for the whole string means no pause between its bytes, so an Esc may join with
    // what follows it. The cast keeps bytes such as 0xC3 at 195 where char is signed.
    for (const char c : bytes) parser.feed(static_cast<std::uint8_t>(c), 1000);
    std::vector<Key> keys;
    // The first pass takes the keys that are already certain, the second those that needed the
    // pause: a lone "\x1b" gives nothing at 1000 and character 27 one gap later. Both list items
    // must have the same type for the loop to compile, hence the explicit 64-bit 1000.
    for (const std::int64_t now : {std::int64_t{1000}, 1000 + KeyParser::kSequenceGapMs}) {
        while (auto k = parser.next(now)) keys.push_back(*k);
    }
    // Catches what the list of keys cannot show: a sequence cut short gives no key whether it was
    // dropped or is still held. A failure here does not stop the function, so the keys are still
    // compared.
    EXPECT_TRUE(parser.empty()) << "bytes left in the parser";
    return keys;
}

struct Case {
    const char* name;
    // A std::string rather than a C string, because one row consists of a single zero byte.
    std::string bytes;
    // An empty list is a real expectation: the bytes must be swallowed without giving a key.
    std::vector<Key> keys;
};

// Uses EXPECT, so a failing row does not keep the rows after it from running.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys_of(c.bytes), c.keys);
    }
}

// Most bytes pass through unchanged. The exceptions are line feed, which joins carriage return as
// 13, DEL, which joins BS as 8, and the zero byte, which becomes an extended key instead of
// character 0.
TEST(KeyParser, OrdinaryCharacters) {
    check({
        {"letters and digits", "aZ9", {ch('a'), ch('Z'), ch('9')}},
        {"space and punctuation", " ~!", {ch(' '), ch('~'), ch('!')}},
        {"carriage return is Enter", "\r", {ch(13)}},
        {"line feed is Enter", "\n", {ch(13)}},
        {"DEL is Backspace", "\x7f", {ch(8)}},
        {"BS is Backspace", "\b", {ch(8)}},
        {"tab", "\t", {ch(9)}},
        {"Ctrl+A stays character 1", "\x01", {ch(1)}},
        {"Ctrl+Space is the PC's Ctrl+@", std::string(1, '\0'), {sc(3)}},
    });
}

// Terminals disagree on what these keys send, so several sequences must meet in one code. Home has
// four forms here, two ending in H and two with a number before the tilde, and each has to give
// 71.
TEST(KeyParser, CursorAndEditingKeys) {
    check({
        {"up, normal mode", "\x1b[A", {sc(72)}},
        {"down, normal mode", "\x1b[B", {sc(80)}},
        {"right, normal mode", "\x1b[C", {sc(77)}},
        {"left, normal mode", "\x1b[D", {sc(75)}},
        {"up, application mode", "\x1bOA", {sc(72)}},
        {"down, application mode", "\x1bOB", {sc(80)}},
        {"right, application mode", "\x1bOC", {sc(77)}},
        {"left, application mode", "\x1bOD", {sc(75)}},
        {"home, xterm", "\x1b[H", {sc(71)}},
        {"home, application mode", "\x1bOH", {sc(71)}},
        {"home, tmux and Linux", "\x1b[1~", {sc(71)}},
        {"home, rxvt", "\x1b[7~", {sc(71)}},
        {"end, xterm", "\x1b[F", {sc(79)}},
        {"end, application mode", "\x1bOF", {sc(79)}},
        {"end, tmux and Linux", "\x1b[4~", {sc(79)}},
        {"end, rxvt", "\x1b[8~", {sc(79)}},
        {"insert", "\x1b[2~", {sc(82)}},
        {"delete", "\x1b[3~", {sc(83)}},
        {"page up", "\x1b[5~", {sc(73)}},
        {"page down", "\x1b[6~", {sc(81)}},
        {"shift+tab", "\x1b[Z", {sc(15)}},
    });
}

// Neither side of this mapping is a plain offset. The tilde numbers skip 16 and 22 (F5 is 15, F6
// is 17, F10 is 21, F11 is 23), and the PC codes jump from 68 for F10 to 133 for F11. In the Linux
// console form the second bracket must not end the sequence, or its letter would come out as
// typed.
TEST(KeyParser, FunctionKeys) {
    check({
        {"F1 xterm", "\x1bOP", {sc(59)}},
        {"F2 xterm", "\x1bOQ", {sc(60)}},
        {"F3 xterm", "\x1bOR", {sc(61)}},
        {"F4 xterm", "\x1bOS", {sc(62)}},
        {"F1 old xterm and rxvt", "\x1b[11~", {sc(59)}},
        {"F2 old xterm and rxvt", "\x1b[12~", {sc(60)}},
        {"F3 old xterm and rxvt", "\x1b[13~", {sc(61)}},
        {"F4 old xterm and rxvt", "\x1b[14~", {sc(62)}},
        {"F1 Linux console", "\x1b[[A", {sc(59)}},
        {"F2 Linux console", "\x1b[[B", {sc(60)}},
        {"F3 Linux console", "\x1b[[C", {sc(61)}},
        {"F4 Linux console", "\x1b[[D", {sc(62)}},
        {"F5 Linux console", "\x1b[[E", {sc(63)}},
        {"F5", "\x1b[15~", {sc(63)}},
        {"F6", "\x1b[17~", {sc(64)}},
        {"F7", "\x1b[18~", {sc(65)}},
        {"F8", "\x1b[19~", {sc(66)}},
        {"F9", "\x1b[20~", {sc(67)}},
        {"F10", "\x1b[21~", {sc(68)}},
        {"F11", "\x1b[23~", {sc(133)}},
        {"F12", "\x1b[24~", {sc(134)}},
    });
}

// The modifier parameter is one more than a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. So 6 means
// Ctrl+Shift and 7 means Ctrl+Alt. Alt, or Meta in its place, wins over Ctrl on function keys, and
// Ctrl wins over Shift.
TEST(KeyParser, ModifierParameters) {
    // F1 to F10 run in tens from 84 with Shift, 94 with Ctrl and 104 with Alt, so Ctrl+F6 is 94 +
    // 5 = 99. A combination without a PC code falls back to the plain key, as Ctrl+Up does to 72.
    // The rxvt rows carry the modifier in the last byte: ^ is Ctrl, $ is Shift and @ is both.
    check({
        {"Ctrl+PgUp", "\x1b[5;5~", {sc(132)}},
        {"Ctrl+PgDn", "\x1b[6;5~", {sc(118)}},
        {"Ctrl+Home", "\x1b[1;5H", {sc(119)}},
        {"Ctrl+End", "\x1b[1;5F", {sc(117)}},
        {"Ctrl+Left", "\x1b[1;5D", {sc(115)}},
        {"Ctrl+Right", "\x1b[1;5C", {sc(116)}},
        {"Ctrl+Home as CSI 1;5~", "\x1b[1;5~", {sc(119)}},
        {"Ctrl+Up has no code of its own", "\x1b[1;5A", {sc(72)}},
        {"Shift+Up is Up", "\x1b[1;2A", {sc(72)}},
        {"Shift+Right is Right", "\x1b[1;2C", {sc(77)}},
        {"Shift+PgDn is PgDn", "\x1b[6;2~", {sc(81)}},
        {"Alt+Left is Left", "\x1b[1;3D", {sc(75)}},
        {"Ctrl+Shift+Left is Ctrl+Left", "\x1b[1;6D", {sc(115)}},
        {"Shift+Del is Del", "\x1b[3;2~", {sc(83)}},
        {"Shift+F1", "\x1b[1;2P", {sc(84)}},
        {"Shift+F4", "\x1b[1;2S", {sc(87)}},
        {"Shift+F5", "\x1b[15;2~", {sc(88)}},
        {"Shift+F10", "\x1b[21;2~", {sc(93)}},
        {"Ctrl+F1", "\x1b[1;5P", {sc(94)}},
        {"Ctrl+F6", "\x1b[17;5~", {sc(99)}},
        {"Ctrl+F10", "\x1b[21;5~", {sc(103)}},
        {"Alt+F1", "\x1b[1;3P", {sc(104)}},
        {"Alt+F2", "\x1b[1;3Q", {sc(105)}},
        {"Alt+F10", "\x1b[21;3~", {sc(113)}},
        {"Shift+F11", "\x1b[23;2~", {sc(135)}},
        {"Shift+F12", "\x1b[24;2~", {sc(136)}},
        {"Ctrl+F11", "\x1b[23;5~", {sc(137)}},
        {"Ctrl+F12", "\x1b[24;5~", {sc(138)}},
        {"Alt+F11", "\x1b[23;3~", {sc(139)}},
        {"Alt+F12, rxvt's Esc prefix", "\x1b\x1b[24~", {sc(140)}},
        {"Ctrl+Alt+F1 counts as Alt+F1", "\x1b[1;7P", {sc(104)}},
        {"Meta+F3 counts as Alt+F3", "\x1b[1;9R", {sc(106)}},
        {"modifier inside SS3", "\x1bO5P", {sc(94)}},
        {"full parameters inside SS3", "\x1bO1;2Q", {sc(85)}},
        {"rxvt Ctrl+PgUp", "\x1b[5^", {sc(132)}},
        {"rxvt Ctrl+PgDn", "\x1b[6^", {sc(118)}},
        {"rxvt Ctrl+Home", "\x1b[7^", {sc(119)}},
        {"rxvt Ctrl+End", "\x1b[8^", {sc(117)}},
        {"rxvt Ctrl+F1", "\x1b[11^", {sc(94)}},
        {"rxvt Shift+F2", "\x1b[12$", {sc(85)}},
        {"rxvt Shift+Ins", "\x1b[2$", {sc(82)}},
        {"rxvt Ctrl+Shift+F3", "\x1b[13@", {sc(96)}},
        {"rxvt Ctrl+Left", "\x1bOd", {sc(115)}},
        {"rxvt Ctrl+Right", "\x1bOc", {sc(116)}},
        {"rxvt Shift+Up", "\x1b[a", {sc(72)}},
    });
}

// The codes follow the rows of the keyboard, 16 to 25, 30 to 38 and 44 to 50, not the alphabet, so
// every letter is listed.
TEST(KeyParser, AltLettersInEitherCase) {
    struct Alt {
        // Must be lower case: the loop works out the capital from it.
        char letter;
        int scan;
    };
    const Alt table[] = {
        {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21}, {'u', 22},
        {'i', 23}, {'o', 24}, {'p', 25}, {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33},
        {'g', 34}, {'h', 35}, {'j', 36}, {'k', 37}, {'l', 38}, {'z', 44}, {'x', 45},
        {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50},
    };
    for (const Alt& a : table) {
        const char upper = static_cast<char>(a.letter - 'a' + 'A');
        SCOPED_TRACE(std::string("Alt+") + upper);
        EXPECT_EQ(keys_of(std::string("\x1b") + a.letter), std::vector<Key>{sc(a.scan)});
        // Capital O is the hard one, since Esc O also starts the SS3 sequences. It becomes Alt+O
        // only once the gap has passed, which the second pass of keys_of provides.
        EXPECT_EQ(keys_of(std::string("\x1b") + upper), std::vector<Key>{sc(a.scan)});
    }
    // Some literals are split after \x1b because a hex escape takes in every hex digit that
    // follows: written in one piece, the 1 of Alt+1 would become part of the escape.
    check({
        {"Alt+1",
         "\x1b"
         "1",
         {sc(120)}},
        {"Alt+0",
         "\x1b"
         "0",
         {sc(129)}},
        {"Alt+=", "\x1b=", {sc(131)}},
        {"Alt+O alone is not a sequence start", "\x1bO", {sc(24)}},
        {"Alt+O then Enter", "\x1bO\r", {sc(24), ch(13)}},
        {"Esc then a key without an Alt code", "\x1b\r", {ch(27), ch(13)}},
    });
}

// Each Esc in a run must come out as a key of its own; none may be lost as an Alt prefix that
// found nothing to modify. Sequences sent without a pause are told apart by their last bytes
// alone.
TEST(KeyParser, EscapeKeyAlone) {
    check({
        {"lone Esc after the pause", "\x1b", {ch(27)}},
        {"Esc Esc", "\x1b\x1b", {ch(27), ch(27)}},
        {"Esc Esc Esc", "\x1b\x1b\x1b", {ch(27), ch(27), ch(27)}},
        {"sequences back to back", "\x1b[A\x1b[B\x1bOP", {sc(72), sc(80), sc(59)}},
    });
}

// rxvt sends Alt with a cursor or function key as an ESC in front of the key's sequence.
TEST(KeyParser, EscInFrontOfASequenceIsAlt) {
    // Alt shows only where the PC has a code for it: F1 becomes 104, but Up stays 72. The front
    // Esc belongs to a complete sequence even if that has no key, so both vanish together. If the
    // sequence is cut short or broken off, the front Esc comes out as 27 and the fragment is
    // dropped.
    check({
        {"Alt+Up comes as Up", "\x1b\x1b[A", {sc(72)}},
        {"Alt+Left comes as Left", "\x1b\x1b[D", {sc(75)}},
        {"Alt+PgDn comes as PgDn", "\x1b\x1b[6~", {sc(81)}},
        {"Alt+Home in application mode", "\x1b\x1bOH", {sc(71)}},
        {"Alt+F1", "\x1b\x1b[11~", {sc(104)}},
        {"Alt+F10", "\x1b\x1b[21~", {sc(113)}},
        {"Alt+F4 as SS3", "\x1b\x1bOS", {sc(107)}},
        {"Alt+F5 of the Linux console", "\x1b\x1b[[E", {sc(108)}},
        {"Alt+Ctrl+F2 counts as Alt+F2", "\x1b\x1b[12^", {sc(105)}},
        {"Alt+Shift+F3 counts as Alt+F3", "\x1b\x1b[13$", {sc(106)}},
        {"Alt+Ctrl+Right is Ctrl+Right", "\x1b\x1bOc", {sc(116)}},
        {"Alt with a keypad Enter is Enter", "\x1b\x1bOM", {ch(13)}},
        {"the keys after it come as typed", "\x1b\x1b[Bq\x1b[A", {sc(80), ch('q'), sc(72)}},
        {"Alt with an unknown key is swallowed whole", "\x1b\x1b[99~x", {ch('x')}},
        {"Alt with a report is swallowed whole", "\x1b\x1b[?1;2cy", {ch('y')}},
        {"three Escs: an Esc, then Alt+Down", "\x1b\x1b\x1b[B", {ch(27), sc(80)}},
        {"Esc, then Alt+O", "\x1b\x1bO", {ch(27), sc(24)}},
        {"Esc, then Alt+X", "\x1b\x1bx", {ch(27), sc(45)}},
        {"Esc, then Esc and Enter", "\x1b\x1b\r", {ch(27), ch(27), ch(13)}},
        {"Esc, then a sequence cut short", "\x1b\x1b[1;", {ch(27)}},
        {"Esc, then a sequence broken off", "\x1b\x1b[1\x01", {ch(27), ch(1)}},
    });
}

// The gap is measured from the latest byte, not the first. These bytes take 110 ms in all but are
// at most 30 ms apart, so they still make one key, Alt+F2.
TEST(KeyParser, EscEscWaitsForWhatMayFollow) {
    KeyParser p;
    p.feed(0x1b, 0);
    p.feed(0x1b, 1);
    EXPECT_EQ(p.next(5), std::nullopt) << "an Alt prefix cannot be told yet";
    p.feed('[', 20);
    p.feed('1', 50);
    p.feed('2', 80);
    p.feed('~', 110);
    EXPECT_EQ(p.next(110), sc(105));
    EXPECT_TRUE(p.empty());

    p.feed(0x1b, 200);
    p.feed(0x1b, 201);
    // The wait runs from the second Esc at 201. One millisecond before its end both are still
    // held; then both are due at the same moment, one per call.
    EXPECT_EQ(p.next(201 + KeyParser::kSequenceGapMs - 1), std::nullopt);
    EXPECT_EQ(p.next(201 + KeyParser::kSequenceGapMs), ch(27));
    EXPECT_EQ(p.next(201 + KeyParser::kSequenceGapMs), ch(27));
    EXPECT_TRUE(p.empty());
}

// The same four bytes sent without a pause are Alt+Up and give only 72. Here the 100 ms after the
// first Esc cut it off as a key of its own.
TEST(KeyParser, EscPressedBeforeASequenceIsTheEscKey) {
    KeyParser p;
    p.feed(0x1b, 0);
    for (const char c : std::string("\x1b[A")) p.feed(static_cast<std::uint8_t>(c), 100);
    EXPECT_EQ(p.next(100), ch(27));
    EXPECT_EQ(p.next(100), sc(72));
    EXPECT_TRUE(p.empty());
}

// A sequence that means nothing must still be followed to its last byte, or its tail would appear
// as typed text. In "\x1b[1 qz" the space belongs to the sequence, q ends it, and z is the first
// real key. An ESC inside an unfinished sequence drops that one and starts the next.
TEST(KeyParser, UnknownSequencesAreSwallowedWhole) {
    check({
        {"unknown tilde key", "\x1b[99~x", {ch('x')}},
        {"F13, a key the PC lacks", "\x1b[25~", {}},
        {"unknown final byte", "\x1b[1;5Xy", {ch('y')}},
        {"device attributes report", "\x1b[?1;2cq", {ch('q')}},
        {"focus in", "\x1b[I", {}},
        {"SGR mouse report", "\x1b[<0;12;5Mk", {ch('k')}},
        {"bracketed paste keeps the text", "\x1b[200~hi\x1b[201~", {ch('h'), ch('i')}},
        {"intermediate byte", "\x1b[1 qz", {ch('z')}},
        {"unknown SS3", "\x1bOzw", {ch('w')}},
        {"sequence broken by another", "\x1b[1;\x1b[B", {sc(80)}},
        {"CSI cut short at the end", "\x1b[1;5", {}},
        {"Linux console, unknown letter", "\x1b[[Z", {}},
    });
}

// Characters are decoded from UTF-8 and looked up in code page 437: é arrives as C3 A9 and leaves
// as 130. A valid character with no usable byte gives extended key 255, while malformed or cut-off
// bytes give nothing and must not take the ASCII byte after them along.
TEST(KeyParser, Utf8InputBecomesCp437) {
    check({
        {"e acute", "é", {ch(130)}},
        // What a stock xterm sends for Alt+H without "meta sends Escape": a character the
        // user could have typed, and one it stays.
        {"xterm's eighth-bit Alt+H is e grave", "è", {ch(138)}},
        {"capital A umlaut", "Ä", {ch(142)}},
        {"no-break space", "\u00A0", {ch(255)}},
        {"box drawing", "═", {ch(205)}},
        {"euro has no CP437 byte", "€a", {sc(255), ch('a')}},
        {"emoji has no CP437 byte", "\U0001F600a", {sc(255), ch('a')}},
        {"arrow glyph must not act as Esc", "←b", {sc(255), ch('b')}},
        {"smiley glyph must not act as Ctrl+A", "☺c", {sc(255), ch('c')}},
        {"stray continuation byte",
         "\x80"
         "d",
         {ch('d')}},
        {"lead byte followed by ASCII",
         "\xC3"
         "e",
         {ch('e')}},
        {"truncated character at the end", "\xE2\x94", {}},
    });
}

TEST(KeyParser, EscWaitsForTheGap) {
    KeyParser p;
    p.feed(0x1b, 0);
    EXPECT_EQ(p.next(0), std::nullopt);
    EXPECT_EQ(p.next(KeyParser::kSequenceGapMs - 1), std::nullopt);
    // The deadline is the first moment at which next gives the key, so a caller that waits until
    // then and asks again gets it.
    EXPECT_EQ(p.deadline(), KeyParser::kSequenceGapMs);
    EXPECT_EQ(p.next(KeyParser::kSequenceGapMs), ch(27));
    EXPECT_TRUE(p.empty());
}

// A byte exactly one gap after the one before starts a new run: the gap is the first
// moment that counts as late.
TEST(KeyParser, ByteExactlyAGapLateStartsANewKey) {
    KeyParser p;
    p.feed(0x1b, 0);
    p.feed('x', KeyParser::kSequenceGapMs);
    EXPECT_EQ(p.next(KeyParser::kSequenceGapMs), ch(27));
    EXPECT_EQ(p.next(2 * KeyParser::kSequenceGapMs), ch('x'));

    // The other side of the limit, in a parser of its own: one millisecond earlier the x still
    // joins the Esc as Alt+X.
    KeyParser q;
    q.feed(0x1b, 0);
    q.feed('x', KeyParser::kSequenceGapMs - 1);
    EXPECT_EQ(q.next(KeyParser::kSequenceGapMs - 1), sc(45));
}

TEST(KeyParser, LetterSoonAfterEscIsAlt) {
    KeyParser p;
    p.feed(0x1b, 0);
    EXPECT_EQ(p.next(5), std::nullopt);
    p.feed('x', 10);
    EXPECT_EQ(p.next(10), sc(45));
    // Long after the gap nothing more may come: the Esc was used up by Alt+X.
    EXPECT_EQ(p.next(500), std::nullopt);
}

// next is not called between the two feeds, so only the timestamps can separate the keys. Bytes
// must therefore be stamped with their arrival, not with the time they are processed.
TEST(KeyParser, LetterLateAfterEscIsEscThenLetter) {
    KeyParser p;
    p.feed(0x1b, 0);
    p.feed('x', KeyParser::kSequenceGapMs + 10);  // read together later, stamped apart
    EXPECT_EQ(p.next(KeyParser::kSequenceGapMs + 10), ch(27));
    EXPECT_EQ(p.next(KeyParser::kSequenceGapMs + 10), ch('x'));
}

TEST(KeyParser, BracketLateAfterEscIsNotASequence) {
    KeyParser p;
    p.feed(0x1b, 0);
    p.feed('[', 100);
    p.feed('A', 101);
    EXPECT_EQ(p.next(101), ch(27));
    // "[A" after the Esc: a CSI cannot start without its ESC, so these are characters.
    EXPECT_EQ(p.next(101), ch('['));
    EXPECT_EQ(p.next(101), ch('A'));
}

// The sequence as a whole takes longer than the gap, six steps of five milliseconds less than it.
// Each byte starts the wait afresh, and next, asked just before each feed, must neither give out
// nor drop the part held so far.
TEST(KeyParser, SequenceSplitAcrossFeeds) {
    KeyParser p;
    const std::string bytes = "\x1b[21;5~";
    std::int64_t t = 0;
    for (const char c : bytes) {
        EXPECT_EQ(p.next(t), std::nullopt) << "key before the sequence was complete";
        p.feed(static_cast<std::uint8_t>(c), t);
        t += KeyParser::kSequenceGapMs - 5;  // each byte late, but within the gap
    }
    EXPECT_EQ(p.next(t), sc(103));
    EXPECT_TRUE(p.empty());
}

TEST(KeyParser, SequenceStartWaitsForItsEnd) {
    KeyParser p;
    p.feed(0x1b, 0);
    p.feed('[', 1);
    p.feed('1', 2);
    EXPECT_EQ(p.next(20), std::nullopt);
    // The deadline has moved on to count from the 1 at time 2; the semicolon at 30 then continues
    // the same sequence.
    EXPECT_EQ(p.deadline(), 2 + KeyParser::kSequenceGapMs);
    p.feed(';', 30);
    p.feed('5', 31);
    p.feed('C', 32);
    EXPECT_EQ(p.next(32), sc(116));
}

// Unlike a lone Esc, a sequence that has begun and never ends does not fall back to the Esc key.
// The empty result could also mean that the parser is still waiting, so empty is checked as well.
TEST(KeyParser, UnfinishedSequenceIsDroppedAfterTheGap) {
    KeyParser p;
    p.feed(0x1b, 0);
    p.feed('[', 1);
    p.feed('5', 2);
    EXPECT_EQ(p.next(2 + KeyParser::kSequenceGapMs), std::nullopt);
    EXPECT_TRUE(p.empty());
    p.feed('~', 200);  // too late to finish anything: an ordinary character
    EXPECT_EQ(p.next(200), ch('~'));
}

TEST(KeyParser, Utf8SplitAcrossFeeds) {
    KeyParser p;
    p.feed(0xC3, 0);
    // C3 announces a second byte, so nothing can be given until that comes or the gap has passed.
    EXPECT_EQ(p.next(1), std::nullopt);
    p.feed(0xA9, 5);
    EXPECT_EQ(p.next(5), ch(130));
}

// E2 95 lacks its third byte. The pause drops the two without a substitute key, and z stands
// alone.
TEST(KeyParser, Utf8CutOffByTheGap) {
    KeyParser p;
    p.feed(0xE2, 0);
    p.feed(0x95, 1);
    p.feed('z', 100);
    EXPECT_EQ(p.next(100), ch('z'));
    EXPECT_TRUE(p.empty());
}

// All of this is ready at time 0, because a letter or a finished sequence needs no pause. With
// nothing left there is no deadline either, so a caller has no reason to wake up.
TEST(KeyParser, KeysComeOutInOrderOnePerCall) {
    KeyParser p;
    for (const char c : std::string("a\x1b[Bb")) p.feed(static_cast<std::uint8_t>(c), 0);
    EXPECT_EQ(p.next(0), ch('a'));
    EXPECT_EQ(p.next(0), sc(80));
    EXPECT_EQ(p.next(0), ch('b'));
    EXPECT_EQ(p.next(0), std::nullopt);
    EXPECT_EQ(p.deadline(), std::nullopt);
}

// However long the sequence gets, the parser has to remember that it is inside one. If it gave up
// at some length, the remaining digits and semicolons would come out as typed keys.
TEST(KeyParser, OverlongSequenceIsSwallowedToItsEnd) {
    KeyParser p;
    p.feed(0x1b, 0);
    p.feed('[', 0);
    for (int i = 0; i < 1000; ++i) p.feed(i % 2 ? '1' : ';', 0);
    p.feed('~', 0);
    p.feed('y', 0);
    EXPECT_EQ(p.next(0), ch('y'));
    EXPECT_TRUE(p.empty());
}

// An overlong sequence can also end without a last byte: the ESC breaks it off and must start a
// new one at once, giving Up with no pause.
TEST(KeyParser, OverlongSequenceBrokenOffByAKey) {
    KeyParser p;
    p.feed(0x1b, 0);
    p.feed('[', 0);
    for (int i = 0; i < 200; ++i) p.feed('2', 0);
    for (const char c : std::string("\x1b[A")) p.feed(static_cast<std::uint8_t>(c), 0);
    EXPECT_EQ(p.next(0), sc(72));
    EXPECT_TRUE(p.empty());
}

// Keys the program has not taken: at most kTypeAheadKeys wait, the rest is dropped.
TEST(KeyParser, KeysBeyondTheTypeAheadAreDropped) {
    KeyParser p;
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    // The limit already applies while feeding, before any key is asked for. The oldest keys are
    // kept: a to o stay and the 11 letters from p on are lost.
    for (const char c : alphabet) p.feed(static_cast<std::uint8_t>(c), 0);
    std::string got;
    while (auto k = p.next(0)) got.push_back(static_cast<char>(k->ch));
    EXPECT_EQ(got, "abcdefghijklmno") << "the PC's type-ahead holds 15 keys";
    EXPECT_TRUE(p.empty());
    p.feed('z', 10);
    EXPECT_EQ(p.next(10), ch('z')) << "taking the keys makes room again";
}

TEST(KeyParser, SequencesThatFindTheTypeAheadFullLeaveNothingBehind) {
    KeyParser p;
    for (std::size_t i = 0; i < KeyParser::kTypeAheadKeys; ++i) p.feed('a', 0);
    // A mix of the forms the parser knows: CSI, SS3, an Alt prefix, the Linux console, UTF-8, Alt
    // with a letter, and a paste mark. With no room for their keys, the bytes still have to be
    // parsed to the end, or a leftover piece would turn into letters later.
    const std::string late = "\x1b[1;5C\x1bOP\x1b\x1b[21~\x1b[[A\xc3\xa9\x1bx\x1b[200~";
    for (const char c : late) p.feed(static_cast<std::uint8_t>(c), 0);
    std::vector<Key> keys;
    // The second moment would bring out anything that was only waiting for the gap.
    for (const std::int64_t now : {std::int64_t{0}, KeyParser::kSequenceGapMs}) {
        while (auto k = p.next(now)) keys.push_back(*k);
    }
    EXPECT_EQ(keys, std::vector<Key>(KeyParser::kTypeAheadKeys, ch('a')));
    EXPECT_TRUE(p.empty());
    for (const char c : std::string("\x1b[B")) p.feed(static_cast<std::uint8_t>(c), 100);
    EXPECT_EQ(p.next(100), sc(80));
}

TEST(KeyParser, FloodOfInputKeepsOnlyTheTypeAhead) {
    KeyParser p;
    const std::string arrow = "\x1b[5;5~";
    std::size_t taken = 0;
    for (int i = 0; i < 20000; ++i) {
        for (const char c : arrow) p.feed(static_cast<std::uint8_t>(c), i);
        // Three keys come for each one taken, so the type-ahead soon fills up and stays near its
        // limit.
        if (i % 3 == 0) {
            // The program takes a key now and then, far slower than they come.
            const auto k = p.next(i);
            // ASSERT ends the test at the first wrong key instead of reporting thousands.
            ASSERT_EQ(k, sc(132)) << "key " << taken;
            ++taken;
        }
    }
    std::size_t left = 0;
    while (auto k = p.next(30000)) {
        ASSERT_EQ(k, sc(132));
        ++left;
    }
    // The last key is taken at round 19998, and round 19999 fills the freed place again, so the
    // count is exact.
    EXPECT_EQ(left, KeyParser::kTypeAheadKeys);
}

// A run of dropped keys is told once; it ends when the program has taken every key.
TEST(KeyParser, DroppedKeysAreToldOncePerRun) {
    KeyParser p;
    EXPECT_FALSE(p.take_overflow());
    for (std::size_t i = 0; i < KeyParser::kTypeAheadKeys; ++i) p.feed('a', 0);
    EXPECT_FALSE(p.take_overflow()) << "a full type-ahead has dropped nothing yet";
    for (int i = 0; i < 1000; ++i) p.feed('b', 0);
    // Asking also clears the report, so the 1000 dropped keys give one true and then false.
    EXPECT_TRUE(p.take_overflow());
    EXPECT_FALSE(p.take_overflow()) << "told once";
    p.next(0);
    p.feed('c', 0);  // fills the place just freed
    p.feed('d', 0);  // dropped within the same run
    EXPECT_FALSE(p.take_overflow()) << "the run goes on while keys wait";
    // Taking keys until next has none left is what ends the run; freeing a single place above did
    // not.
    while (p.next(0)) {
    }
    // The <= feeds one key more than fits, and that last one is the drop that starts the new run.
    for (std::size_t i = 0; i <= KeyParser::kTypeAheadKeys; ++i) p.feed('e', 0);
    EXPECT_TRUE(p.take_overflow()) << "a new run once the type-ahead had emptied";
}

}  // namespace
}  // namespace vk::test
