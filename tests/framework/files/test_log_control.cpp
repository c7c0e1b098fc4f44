// The log control file's text, as the options program writes it and the main menu reads it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/files/log_control.h"

namespace vk::test {
namespace {

// BASIC's PRINT puts a blank where a minus sign would stand and another blank after the number,
// hence " 4 " and not "4".
TEST(LogControl, EachCodeWrittenAsBasicPrintsIt) {
    EXPECT_EQ(log_control_text(kLogControlOff), " 0 \r\n");
    EXPECT_EQ(log_control_text(kLogControlTotalStarted), " 4 \r\n");
    EXPECT_EQ(log_control_text(kLogControlTotalEnded), " 5 \r\n");
}

TEST(LogControl, TheCodeReadBack) {
    struct Case {
        const char* text;
        std::optional<int> code;
    };
    // Blanks and line ends around a single number are ignored. Text without a number gives no code
    // rather than 0, which would read as kLogControlOff, and anything after the number, even a
    // second number on the next line, makes the whole text invalid.
    for (const Case& c : std::vector<Case>{{" 4 \r\n", 4},
                                           {" 5 \r\n", 5},
                                           {" 0 \r\n", 0},
                                           {"5", 5},
                                           {"  5  \n\n", 5},
                                           {"", std::nullopt},
                                           {"\r\n", std::nullopt},
                                           {"5 x\r\n", std::nullopt},
                                           {"4 \r\n5 \r\n", std::nullopt},
                                           {"X", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(log_control_code(c.text), c.code);
    }
    // Writing and reading must agree for each of the three codes.
    for (const int code : {kLogControlOff, kLogControlTotalStarted, kLogControlTotalEnded}) {
        EXPECT_EQ(log_control_code(log_control_text(code)), code) << code;
    }
}

}  // namespace
}  // namespace vk::test
