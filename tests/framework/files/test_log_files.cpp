/*
 * Exercises reading the log item by item, writing a copy of it and putting that copy in the log's
 * place, all on the disk of a headless machine. The order of calls is open_log, open_log_copy,
 * write_line, close and then replace_log: the copy has to be closed before it can take the log's
 * name. Several tests make the disk full or the log read-only and check that a failure is reported
 * as a DOS error and leaves the old log as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/files/log_files.h"
#include "framework/files/log_line.h"
#include "platform/dos_error.h"
#include "platform/headless.h"
#include "support/dos_errors.h"

namespace vk::test {

namespace {

struct LogFiles : ::testing::Test {
    HeadlessMachine pc;

    bool exists(std::string_view name) { return pc.disk.find_first(name); }
    std::string text_of(std::string_view name) { return pc.disk.read_file(name); }

    // What a delete run keeps of a log when no line is selected: every line that is read
    // as valid, normalised, in order.
    void copy_every_valid_line() {
        // An empty optional means there is no log, so the assertion has to come before the first
        // use of the stream.
        std::optional<ItemStream> log = open_log(pc.disk);
        ASSERT_TRUE(log);
        SequentialWriter copy = open_log_copy(pc.disk);
        StreamItem item;
        while (log->next(item)) {
            // normalise_line returns nothing for an item it rejects, and such an item is left out
            // of the copy.
            if (auto line = normalise_line(item.text)) copy.write_line(*line);
        }
        // Written lines may still be held in memory; close brings them to the disk and is where a
        // full disk is reported.
        copy.close();
    }
};

const std::string kOldLog =
    "C303-14-199209:05:00SMITH\r\n"
    "**03-14-199210:00:00\r\n";

TEST_F(LogFiles, MissingLogIsNotOpened) {
    EXPECT_FALSE(open_log(pc.disk));
    // Trying to open the log must not create an empty one.
    EXPECT_FALSE(exists(kLogFile));
}

TEST_F(LogFiles, LogIsReadItemByItem) {
    pc.disk.rewrite_file(kLogFile, kOldLog);
    std::optional<ItemStream> log = open_log(pc.disk);
    ASSERT_TRUE(log);
    StreamItem item;
    ASSERT_TRUE(log->next(item));
    EXPECT_EQ(item.text, "C303-14-199209:05:00SMITH");
    ASSERT_TRUE(log->next(item));
    EXPECT_EQ(item.text, "**03-14-199210:00:00");
    EXPECT_FALSE(log->next(item));
}

TEST_F(LogFiles, ReplacingTheLogWithTheCopy) {
    // A line is kept with 20 to 34 characters: 2 of codes, 10 of date, 8 of time and up to 14 of
    // identification, padded to 34. The end line of the dropped D0 line stays, because lines are
    // judged one by one and not as pairs. The piece after the comma, "ACME 12", is too short to be
    // a line.
    pc.disk.rewrite_file(kLogFile,
                         "C303-14-199209:05:0\r\n"                  // 19: dropped
                         "  C303-14-199209:05:00SMITH\r\n"          // leading blanks go
                         "D003-15-199209:05:00ACCOUNT-1234567\r\n"  // 35: dropped
                         "**03-15-199210:00:00\r\n"
                         "A103-16-199208:00:00PROJ,ACME 12\r\n");  // comma: two items
    copy_every_valid_line();
    replace_log(pc.disk);
    EXPECT_EQ(text_of(kLogFile),
              "C303-14-199209:05:00SMITH         \r\n"
              "**03-15-199210:00:00              \r\n"
              "A103-16-199208:00:00PROJ          \r\n");
    EXPECT_FALSE(exists(kLogCopyFile));
}

TEST_F(LogFiles, CopyReplacesAnOlderCopy) {
    pc.disk.rewrite_file(kLogCopyFile, "left by an interrupted run\r\n");
    SequentialWriter copy = open_log_copy(pc.disk);
    // The old contents go when the copy is opened, before anything is written, so lines of an
    // earlier run cannot mix with the new ones.
    EXPECT_EQ(text_of(kLogCopyFile), "");
    copy.write_line("A003-14-199209:05:00              ");
    copy.close();
    EXPECT_EQ(text_of(kLogCopyFile), "A003-14-199209:05:00              \r\n");
}

TEST_F(LogFiles, EmptyCopyEmptiesTheLog) {
    pc.disk.rewrite_file(kLogFile, kOldLog);
    // Selecting every line for deletion comes to this: a copy opened and closed without a line.
    open_log_copy(pc.disk).close();
    replace_log(pc.disk);
    EXPECT_TRUE(exists(kLogFile));
    EXPECT_EQ(text_of(kLogFile), "");
}

TEST_F(LogFiles, ReplacingNeedsNoRoomOnTheDisk) {
    // The synced copy takes the log's name: a full disk cannot cut the new log short.
    pc.disk.rewrite_file(kLogFile, kOldLog);
    SequentialWriter copy = open_log_copy(pc.disk);
    copy.write_line("**03-14-199210:00:00              ");
    copy.close();
    // Zero bytes of room from here on, so a replacement that wrote the lines again would fail.
    pc.disk.faults().full_after_bytes = 0;
    replace_log(pc.disk);
    pc.disk.faults().full_after_bytes.reset();
    EXPECT_EQ(text_of(kLogFile), "**03-14-199210:00:00              \r\n");
    EXPECT_FALSE(exists(kLogCopyFile));
}

TEST_F(LogFiles, AReadOnlyLogIsNotReplaced) {
    pc.disk.rewrite_file(kLogFile, kOldLog);
    open_log_copy(pc.disk).close();
    // The permission is changed on the host file behind the DOS name, after the copy is complete,
    // so the replacement is the one step that can fail.
    std::filesystem::permissions(*pc.disk.host_path(kLogFile), std::filesystem::perms::owner_read);
    EXPECT_EQ(error_of([&] { replace_log(pc.disk); }), DosErrorCode::kAccessDenied);
    EXPECT_EQ(text_of(kLogFile), kOldLog);
}

TEST_F(LogFiles, FullDiskWhileCopyingLeavesTheLogAndAnUnfinishedCopy) {
    pc.disk.rewrite_file(kLogFile, kOldLog);
    SequentialWriter copy = open_log_copy(pc.disk);
    pc.disk.faults().full_after_bytes = 10;
    // The line and its line end take 36 bytes and there is room for 10, yet the write itself
    // reports nothing: it is held back, and the error comes from close.
    copy.write_line("C303-14-199209:05:00SMITH         ");
    EXPECT_EQ(error_of([&] { copy.close(); }), DosErrorCode::kDiskFull);
    pc.disk.faults().full_after_bytes.reset();
    // The run is interrupted there, so the log is never replaced.
    EXPECT_EQ(text_of(kLogFile), kOldLog);
    EXPECT_EQ(text_of(kLogCopyFile), "");
}

TEST_F(LogFiles, LongCopyGoesToTheDiskAsItIsWritten) {
    const std::string line = "A003-14-199209:05:00              ";
    SequentialWriter copy = open_log_copy(pc.disk);
    std::size_t lines = 0;
    // Writes until the first lines reach the disk, without assuming how much the writer holds
    // back. The limit of 1000 lines, 36000 bytes, keeps the loop from running forever if nothing
    // is passed on before close.
    while (text_of(kLogCopyFile).empty()) {
        copy.write_line(line);
        ++lines;
        ASSERT_LT(lines, 1000u) << "nothing reached the disk";
    }
    // A full disk now keeps what was written before and loses the rest.
    const std::string written = text_of(kLogCopyFile);
    pc.disk.faults().full_after_bytes = 0;
    copy.write_line(line);
    EXPECT_EQ(error_of([&] { copy.close(); }), DosErrorCode::kDiskFull);
    pc.disk.faults().full_after_bytes.reset();
    EXPECT_EQ(text_of(kLogCopyFile), written);
    // What reached the disk is a whole number of 36-byte lines, so a run cut short here leaves no
    // half line.
    EXPECT_EQ(written.size() % (line.size() + 2), 0u);
}

TEST_F(LogFiles, ReplaceWithoutACopyFailsAndKeepsTheLog) {
    pc.disk.rewrite_file(kLogFile, kOldLog);
    // The missing copy must be noticed before the old log is touched.
    EXPECT_EQ(error_of([&] { replace_log(pc.disk); }), DosErrorCode::kFileNotFound);
    EXPECT_EQ(text_of(kLogFile), kOldLog);
}

}  // namespace
}  // namespace vk::test
