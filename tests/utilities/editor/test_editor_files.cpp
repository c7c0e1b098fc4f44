/*
 * Checks that single_file_name accepts a bare or full file name and refuses one that could mean
 * several files or a device.
 */
#include <gtest/gtest.h>

#include "framework/files/setup.h"
#include "utilities/editor/editor_files.h"

namespace vk::test {

using namespace vk::utilities;
namespace {

TEST(BatchFileNames, OnlySingleFilesAreWorkedOn) {
    EXPECT_TRUE(single_file_name("A0.BAT"));
    EXPECT_TRUE(single_file_name("C:\\VANT\\MS.BAT"));
    EXPECT_TRUE(single_file_name("CONFIG.BAT")) << "a name that begins like a device";
    // Small letters, a directory, an extension or a closing colon do not hide a device name.
    for (const char* name : {"", "*.BAT", "A?.BAT", "CON", "nul", "PRN.BAT", "C:\\X\\LPT1", "AUX",
                             "COM1.TXT", "CON:", "LPT1:", "C:\\VANT\\PRN:", "AB:C.BAT"}) {
        EXPECT_FALSE(single_file_name(name)) << name;
    }
}

}  // namespace
}  // namespace vk::test
