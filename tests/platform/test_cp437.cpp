/*
 * Checks the conversion between the PC's character set and Unicode in both directions, for single
 * characters and for UTF-8 text. The tests go from known glyphs to properties of the whole table:
 * each byte prints in one column, each but NUL has a code point of its own, and the reverse lookup
 * leads back to it. The last tests feed in characters the PC lacks and malformed UTF-8, which must
 * come out as question marks. Loops that need a way back start at byte 1, because NUL shares its
 * blank with the space.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <cwchar>
#include <set>
#include <string>

#include "platform/cp437.h"

namespace vk::test {
namespace {

struct Glyph {
    const char* name;
    std::uint8_t byte;
    char32_t code_point;
};

// Bytes whose pictures the programs depend on, and landmarks across the whole table.
constexpr Glyph kKnownGlyphs[] = {
    {"NUL shows as a blank", 0, U' '},
    {"smiling face", 1, U'\u263A'},
    {"diamond", 4, U'\u2666'},
    {"bullet", 7, U'\u2022'},
    {"inverse bullet", 8, U'\u25D8'},
    {"up arrow", 24, U'\u2191'},
    {"down arrow", 25, U'\u2193'},
    {"right arrow", 26, U'\u2192'},
    {"left arrow", 27, U'\u2190'},
    {"down triangle", 31, U'\u25BC'},
    {"space", 32, U' '},
    {"tilde", 126, U'~'},
    {"house", 127, U'\u2302'},
    {"C cedilla", 128, U'\u00C7'},
    {"e acute", 130, U'\u00E9'},
    {"peseta", 158, U'\u20A7'},
    {"f hook", 159, U'\u0192'},
    {"inverted question mark", 168, U'\u00BF'},
    {"light shade", 176, U'\u2591'},
    {"dark shade", 178, U'\u2593'},
    {"light vertical", 179, U'\u2502'},
    {"double down and right", 201, U'\u2554'},
    {"double horizontal", 205, U'\u2550'},
    {"double down and left", 187, U'\u2557'},
    {"double vertical", 186, U'\u2551'},
    {"full block", 219, U'\u2588'},
    {"left half block", 221, U'\u258C'},
    {"right half block", 222, U'\u2590'},
    {"upper half block", 223, U'\u2580'},
    {"alpha", 224, U'\u03B1'},
    {"sharp s", 225, U'\u00DF'},
    {"infinity", 236, U'\u221E'},
    {"degree", 248, U'\u00B0'},
    {"square root", 251, U'\u221A'},
    {"black square", 254, U'\u25A0'},
    {"no-break space", 255, U'\u00A0'},
};

TEST(Cp437, KnownBytesShowTheirPcGlyphs) {
    for (const Glyph& g : kKnownGlyphs) {
        SCOPED_TRACE(g.name);
        // Both sides are compared as plain numbers, so that a failure prints code values instead
        // of characters.
        EXPECT_EQ(static_cast<std::uint32_t>(cp437_to_unicode(g.byte)),
                  static_cast<std::uint32_t>(g.code_point));
    }
}

TEST(Cp437, ControlRangeShowsThePcSymbols) {
    std::string bytes;
    for (int b = 1; b < 32; ++b) bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(cp437_to_utf8(bytes), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
}

TEST(Cp437, UpperHalfReadsAsThePcCharacterSet) {
    std::string bytes;
    for (int b = 128; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(cp437_to_utf8(bytes),
              "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
              "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
              "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0");
}

TEST(Cp437, EveryByteIsAPrintableSingleWidthCharacter) {
    // Whatever a file holds, the terminal receives only characters that take one column.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    ASSERT_NE(utf8, static_cast<locale_t>(nullptr));
    // wcwidth goes by the current locale, and in the plain C locale it may reject everything
    // beyond ASCII. uselocale changes the locale of this thread alone, and the earlier one must be
    // back in place before the new one is freed.
    const locale_t previous = uselocale(utf8);
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE("byte " + std::to_string(b));
        const char32_t cp = cp437_to_unicode(static_cast<std::uint8_t>(b));
        EXPECT_GE(static_cast<std::uint32_t>(cp), 0x20u);
        // U+007F to U+009F are controls that pass the lower bound above, so they are excluded
        // separately.
        EXPECT_FALSE(cp >= 0x7F && cp <= 0x9F) << "a DEL or C1 control";
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp)), 1);
    }
    uselocale(previous);
    freelocale(utf8);
}

TEST(Cp437, EveryByteButNulHasItsOwnCodePoint) {
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) seen.insert(cp437_to_unicode(static_cast<std::uint8_t>(b)));
    // A set holds equal values once, so 255 entries from 255 bytes mean that no two bytes share a
    // code point.
    EXPECT_EQ(seen.size(), 255u);
}

TEST(Cp437, ReverseLookupFindsEveryByte) {
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE("byte " + std::to_string(b));
        const auto back = unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, b);
    }
    EXPECT_EQ(unicode_to_cp437(U' '), 32) << "the blank belongs to the space, not to NUL";
}

TEST(Cp437, ReverseLookupOfAsciiAndOfMissingCharacters) {
    // A control code point maps to the byte of the same number even though that byte also has a
    // picture: U+000D gives 13, and so does the note that byte 13 shows as.
    struct Case {
        const char* name;
        char32_t code_point;
        std::optional<std::uint8_t> byte;
    } const cases[] = {
        {"letter", U'A', 'A'},
        {"carriage return keeps its meaning", U'\r', 13},
        {"tab", U'\t', 9},
        {"euro sign", U'\u20AC', std::nullopt},
        {"e with ogonek", U'\u0119', std::nullopt},
        {"emoji", U'\U0001F600', std::nullopt},
        {"German small u umlaut", U'\u00FC', 129},
        {"box light down and right", U'\u250C', 218},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unicode_to_cp437(c.code_point), c.byte);
    }
}

TEST(Cp437, Utf8RoundTripOfAllBytes) {
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    // Bytes 10 and 13 pass through their pictures here, not through a line end, and still come
    // back as themselves.
    EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(bytes)), bytes);
}

TEST(Cp437, Utf8ToCp437ReplacesWhatItCannotShow) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string cp437;
    } const cases[] = {
        {"plain ASCII", "Hello, 42\r\n", "Hello, 42\r\n"},
        {"accents", "Café Ärger", "Caf\x82 \x8Erger"},
        {"box frame", "╔═╗", "\xC9\xCD\xBB"},
        {"missing character", "5 €", "5 ?"},
        {"four-byte character", "a\U0001F600b", "a?b"},
        {"stray continuation byte", "a\x80z", "a?z"},
        {"overlong encoding", "\xC0\xAF!",
         "?"
         "?!"},
        {"truncated at the end", "ok\xE2\x94", "ok?"},
        {"lead byte followed by ASCII", "\xC3Z", "?Z"},
        {"encoded surrogate", "\xED\xA0\x80x", "?x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_to_cp437(c.utf8), c.cp437);
    }
}

}  // namespace
}  // namespace vk::test
