// The programs take no arguments: --help and --version are answered in one line, anything
// else is bad use (exit status 2, standard error), and no argument at all runs the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/command_line.h"

namespace vk::test {
namespace {

// Each row passes only the words after the program name, as the first row's empty list shows. An
// empty answer means the program is to run; otherwise the answer holds the exit status and the
// text for each stream.
TEST(CommandLine, AnswersWithoutStartingTheProgram) {
    // Taken from the program itself, so the expected --version line follows a change of version.
    const std::string version(program_version());
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        bool runs;
        int exit_status;
        std::string out;
        // Bytes that a terminal would act on are expected spelled out: ESC and BEL in the last row
        // become the four characters \x1B and \x07.
        std::string err;
    };
    const Case cases[] = {
        {"no arguments: the program runs", {}, true, 0, "", ""},
        {"--version",
         {"--version"},
         false,
         0,
         "VK5-B002.EXE (VANTORIK for Linux) " + version + "\n",
         ""},
        {"--help",
         {"--help"},
         false,
         0,
         "Usage: VK5-B002.EXE (no arguments), a program of the VANTORIK shell; start the shell "
         "with the vantorik command (see vantorik --help and man vantorik)\n",
         ""},
        {"an unknown option",
         {"-h"},
         false,
         2,
         "",
         "VK5-B002.EXE: the program takes no arguments, not \"-h\" (--help or --version only)\n"},
        {"two words, the first named",
         {"--version", "--help"},
         false,
         2,
         "",
         "VK5-B002.EXE: the program takes no arguments, not \"--version\" (--help or --version "
         "only)\n"},
        {"control bytes are shown, never sent",
         {"\x1b]0;x\a"},
         false,
         2,
         "",
         "VK5-B002.EXE: the program takes no arguments, not \"\\x1B]0;x\\x07\" (--help or "
         "--version only)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = answer_command_line("VK5-B002.EXE", c.arguments);
        // This must come before any use of the answer: reading through an empty optional is
        // undefined, and a failed ASSERT leaves the test at once.
        ASSERT_EQ(!answer.has_value(), c.runs);
        // The row without arguments ends here, as there is no text to compare.
        if (!answer) continue;
        EXPECT_EQ(answer->exit_status, c.exit_status);
        EXPECT_EQ(answer->out, c.out);
        EXPECT_EQ(answer->err, c.err);
    }
}

}  // namespace
}  // namespace vk::test
