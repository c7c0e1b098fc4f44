#include <gtest/gtest.h>

#include "framework/setup.h"
#include "utilities/editor/editor_files.h"

namespace vk::test {

using namespace vk::utilities;
namespace {

TEST(BatchFileNames, OnlySingleFilesAreWorkedOn) {
    EXPECT_TRUE(single_file_name("A0.BAT"));
    EXPECT_TRUE(single_file_name("C:\\VANT\\MS.BAT"));
    EXPECT_TRUE(single_file_name("CONFIG.BAT")) << "a name that begins like a device";
    for (const char* name :
         {"", "*.BAT", "A?.BAT", "CON", "nul", "PRN.BAT", "C:\\X\\LPT1", "AUX", "COM1.TXT"}) {
        EXPECT_FALSE(single_file_name(name)) << name;
    }
}

TEST(BatchFileNames, AlternateNameOfAName) {
    SetupRecord s;
    s.program_path = "C:\\SHELL\\";
    s.alternate_path = "E:\\SHELL\\";
    EXPECT_EQ(alternate_name("C:\\SHELL\\MS.BAT", s), "E:\\SHELL\\MS.BAT") << "the shell's drive";
    EXPECT_EQ(alternate_name("MS.BAT", s), "E:\\SHELL\\MS.BAT") << "no drive";
    EXPECT_EQ(alternate_name("D:\\MS.BAT", s), "D:\\MS.BAT") << "an explicit other drive";
    EXPECT_EQ(alternate_name("c:\\SHELL\\MS.BAT", s), "c:\\SHELL\\MS.BAT")
        << "the comparison is exact, letter case included";
}

}  // namespace
}  // namespace vk::test
