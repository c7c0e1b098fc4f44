/*
 * Tests the clock, speakers, printer, BIOS setting and program start against real files, FIFOs,
 * shell commands and processes. Most tests build an object from an optional setting string, drive
 * it, and compare what reached a temporary file or a counting display. Where a test changes
 * signals or resource limits, or might be killed or held up, the work runs in a forked child whose
 * exit code tells which check failed, and the parent asserts on "exit 0". Printer tests follow the
 * order write, then end_job, then read the output, because a print command has finished its work
 * only once its job has ended.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/headless.h"
#include "platform/host/environment.h"
#include "platform/host/host_bios.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_printer.h"
#include "platform/host/program_exec.h"
#include "platform/host/speakers.h"
#include "support/child_process.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// Sets TZ for one test and puts the old value back.
class TimeZoneSetting {
  public:
    // Keeps an optional, so that a TZ that was not set can be told from one set to an empty
    // string.
    TimeZoneSetting() : old_(environment_value("TZ")) {}
    ~TimeZoneSetting() {
        // A TZ that did not exist is removed, not set to "": an empty value is a setting of its
        // own to the C library. tzset then makes the library read the restored value.
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A copy would put the old value back a second time, possibly over a zone set in between.
    TimeZoneSetting(const TimeZoneSetting&) = delete;
    TimeZoneSetting& operator=(const TimeZoneSetting&) = delete;
    void set(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

  private:
    std::optional<std::string> old_;
};

// Bytes this process has read through read(2) so far, when the host tells.
std::optional<long long> bytes_read_so_far() {
    // Each line there is a key with its colon and a number, such as "rchar: 5120". Where the file
    // does not exist the first extraction fails, the loop is skipped and the caller gets nullopt.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return std::nullopt;
}

// ---- Clock ----

TEST(HostClock, StartsAtTheSetMomentAndRunsOn) {
    HostClock clock(std::string("2001-02-03 04:05:06"));
    // Built by the same seconds_of as the clock's readings, in milliseconds, so that the bounds
    // below compare like with like.
    const std::int64_t set = seconds_of(DateTime{2001, 2, 3, 4, 5, 6, 0}) * 1000;
    const DateTime first = clock.now();
    EXPECT_EQ(first.year, 2001);
    EXPECT_EQ(first.month, 2);
    EXPECT_EQ(first.day, 3);
    EXPECT_GE(millis_of(first), set);
    // The two seconds are slack for a slow host; the lower bound is exact, since the clock may not
    // start before its setting.
    EXPECT_LT(millis_of(first), set + 2000);
    clock.sleep_ms(1100);
    const std::int64_t later = millis_of(clock.now());
    // Measured from the first reading, not from the setting, so time spent before the sleep does
    // not count. The upper bound only catches a clock that runs far too fast.
    EXPECT_GE(later - millis_of(first), 1100);
    EXPECT_LT(later - millis_of(first), 4000);
}

TEST(HostClock, RunsOnAcrossMidnightAndYearEnd) {
    HostClock clock(std::string("1999-12-31 23:59:59"));
    // 23:59:59 plus 1.2 seconds is 00:00:00.2 of the next day. That leaves 0.8 seconds before the
    // second changes and the time below no longer matches.
    clock.sleep_ms(1200);
    const DateTime t = clock.now();
    EXPECT_EQ(dos_date(t), "01-01-2000");
    EXPECT_EQ(dos_time(t), "00:00:00");
}

TEST(HostClock, WithoutSettingReadsHostLocalTime) {
    HostClock clock(std::nullopt);
    // Read apart from the clock, so the two readings can fall on different seconds; the comparison
    // below allows two.
    const std::time_t host = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&host, &local);
    // std::tm counts years from 1900 and months from 0, DateTime as used here has the full year
    // and months from 1.
    const DateTime expected{local.tm_year + 1900,
                            local.tm_mon + 1,
                            local.tm_mday,
                            local.tm_hour,
                            local.tm_min,
                            local.tm_sec,
                            0};
    const DateTime got = clock.now();
    EXPECT_LE(std::llabs(seconds_of(got) - seconds_of(expected)), 2);
    EXPECT_GE(got.millis, 0);
    EXPECT_LT(got.millis, 1000);
}

TEST(HostClock, ALocalTimeChangeDoesNotMoveTheRunningClock) {
    // A daylight-saving change is the local time's offset changing under a running
    // program; the clock goes on from where it was.
    struct Case {
        const char* name;
        const char* later_zone;
    };
    // In a POSIX zone string the sign counts westward: UTC+5 is five hours behind UTC, so the
    // local time jumps back, and UTC-5 puts it ahead.
    const Case cases[] = {
        {"clocks go back five hours", "UTC+5"},
        {"clocks go forward five hours", "UTC-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so the old zone is back before the next case and also after
        // the last one.
        TimeZoneSetting zone;
        zone.set("UTC0");
        HostClock clock(std::nullopt);
        const std::int64_t first = millis_of(clock.now());
        zone.set(c.later_zone);
        const std::int64_t later = millis_of(clock.now());
        // A clock that asked for local time anew at each reading would be off by about 18,000,000
        // ms here, down or up, and fail one of the two bounds.
        EXPECT_GE(later - first, 0);
        EXPECT_LT(later - first, 2000);
    }
}

TEST(HostClock, SettingMustBeAValidMoment) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The valid dates include 29 February 2000, a leap year as 2000 divides by 400; 1900 divides
    // only by 100 and has none. The other refusals cover each field's range, missing leading
    // zeros, a T for the space, a trailing space and missing seconds.
    const Case cases[] = {
        {"2001-02-03 04:05:06", true},   {"2000-02-29 23:59:59", true},
        {"1980-01-01 00:00:00", true},   {"1900-02-29 00:00:00", false},
        {"2001-02-29 00:00:00", false},  {"2001-13-01 00:00:00", false},
        {"2001-00-10 00:00:00", false},  {"2001-04-31 00:00:00", false},
        {"2001-02-03 24:00:00", false},  {"2001-02-03 23:60:00", false},
        {"2001-02-03 23:59:60", false},  {"2001-02-03T04:05:06", false},
        {"2001-2-3 4:5:6", false},       {"", false},
        {"2001-02-03 04:05:06 ", false}, {"2001-02-03 04:05", false},
        {"abcd-02-03 04:05:06", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_clock_setting(c.text).has_value(), c.valid);
        if (c.valid) {
            // The parser and the constructor must agree: what parse_clock_setting refuses as
            // nullopt, the constructor refuses by throwing.
            EXPECT_NO_THROW(HostClock(std::string(c.text)));
        } else {
            EXPECT_THROW(HostClock(std::string(c.text)), std::invalid_argument);
        }
    }
}

// ---- Speakers ----

TEST(HostSpeaker, FactoryFollowsTheSoundSetting) {
    NullDisplay display;
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        const char* kind;
    };
    // The bell is the fallback: no setting, an unknown word and "log:" with no path after it all
    // end there, so a mistyped setting still gives sound.
    const Case cases[] = {
        {"unset", std::nullopt, "bell"},
        {"off", "off", "off"},
        {"bell", "bell", "bell"},
        {"log", "log:/tmp/tones.log", "log"},
        {"log without a file", "log:", "bell"},
        {"unknown word", "loud", "bell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto speaker = speaker_from_setting(c.setting, display);
        // The setting shows only in the type of the returned object. A type that is none of the
        // three gives "?", which matches no case and so fails.
        const std::string kind = dynamic_cast<SilentSpeaker*>(speaker.get()) ? "off"
                                 : dynamic_cast<LogSpeaker*>(speaker.get())  ? "log"
                                 : dynamic_cast<BellSpeaker*>(speaker.get()) ? "bell"
                                                                             : "?";
        EXPECT_EQ(kind, c.kind);
    }
}

TEST(HostSpeaker, BellRingsForAudibleTonesButNotTheClick) {
    struct Case {
        const char* name;
        double hz;
        double ticks;
        bool rings;
    };
    // Frequency and duration count together: 37 Hz for 0.1 ticks is the click and stays silent,
    // while the same 37 Hz for 5 ticks rings. Zero in either one is silent too.
    const Case cases[] = {
        {"prompt tone", 800, 2.275, true}, {"high prompt tone", 1046, 2.275, true},
        {"click", 37, 0.1, false},         {"37 Hz held longer is no click", 37, 5, true},
        {"sound off", 0, 0, false},        {"no frequency", 0, 2.275, false},
        {"no duration", 800, 0, false},    {"inaudible pause", 32767, 2.275, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new display for each case starts the bell count at 0, so the expected value is the
        // count for this one tone.
        NullDisplay display;
        BellSpeaker speaker(display);
        speaker.tone(c.hz, c.ticks);
        EXPECT_EQ(display.bells, c.rings ? 1 : 0);
    }
}

TEST(HostSpeaker, SilentSpeakerNeverRings) {
    NullDisplay display;
    auto speaker = speaker_from_setting(std::string("off"), display);
    speaker->tone(800, 2.275);
    EXPECT_EQ(display.bells, 0);
}

TEST(HostSpeaker, LogAppendsOneLinePerTone) {
    TempTree tree;
    // The file has a line before the speaker exists, so a log that is truncated on opening would
    // fail the comparison.
    const auto log = tree.file("TONES.LOG", "earlier program\n");
    NullDisplay display;
    auto speaker = speaker_from_setting("log:" + log.string(), display);
    speaker->tone(1046, 2.275);
    speaker->tone(37, 0.1);
    speaker->tone(0, 0);
    speaker->tone(32767, 2.275);
    speaker->tone(523.25, 18.2);
    // Silent tones and the click are logged as well, though the bell would skip them. The file is
    // read while the speaker still lives, so each line must be out by the time tone returns.
    EXPECT_EQ(slurp(log), "earlier program\n1046 2.275\n37 0.1\n0 0\n32767 2.275\n523.25 18.2\n");
    EXPECT_EQ(display.bells, 0);
}

TEST(HostSpeaker, LogWritesTheSetupFilesSinglePrecisionSoundsInTheirShortForm) {
    struct Case {
        float frequency, duration;
        // 493.88f is not exactly 493.88, and widened to double it would print with a tail of
        // further digits. The line must hold the shortest text that gives the same float back.
        const char* line;
    } cases[] = {{1046.5f, 2.275f, "1046.5 2.275\n"},
                 {493.88f, 3.98125f, "493.88 3.98125\n"},
                 {523.25f, 3.4125f, "523.25 3.4125\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LogSpeaker::log_line(c.frequency, c.duration), c.line);
    }
    // The double 0.1 differs from 0.1f widened, so a value that came as a double must not be
    // squeezed through float first.
    EXPECT_EQ(LogSpeaker::log_line(0.1, 0.3), "0.1 0.3\n") << "doubles keep their own form";
}

TEST(HostSpeaker, LogToAnUnwritablePlaceDropsTheTone) {
    TempTree tree;
    // The parent folder is missing, so the log cannot be opened. The tone must return normally,
    // without throwing and without making the folder.
    LogSpeaker speaker(tree.root() / "NO-FOLDER" / "TONES.LOG");
    speaker.tone(800, 2.275);
    EXPECT_FALSE(fs::exists(tree.root() / "NO-FOLDER"));
}

// A disk that takes only part of a line (here a file size limit three bytes beyond what
// the log holds, as a nearly full disk would): the part is taken back.
TEST(HostSpeaker, LogOnAFullDiskGetsWholeLinesOrNothing) {
    TempTree tree;
    const auto log = tree.root() / "TONES.LOG";
    const std::string before = "37 0.1\n";
    std::ofstream(log, std::ios::binary) << before;
    // The limit and the ignored signal belong to the whole process, so they are set in a child.
    // With SIGXFSZ ignored, a write past the limit returns short or with an error instead of
    // ending the process.
    const int status = wait_status_of_child([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The log holds 7 bytes, so the limit is 10. The line to come, "523.25 3.4125" with its
        // newline, has 14, of which 3 would fit.
        const rlimit limit{static_cast<rlim_t>(before.size() + 3),
                           static_cast<rlim_t>(before.size() + 3)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        LogSpeaker speaker(log);
        speaker.tone(523.25, 3.4125);
        return 0;
    });
    ASSERT_EQ(describe_wait_status(status), "exit 0");
    std::ifstream in(log, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), before)
        << "half a line was left in the log";
    // Without the limit, the same tone now goes in whole, directly after the old line.
    LogSpeaker speaker(log);
    speaker.tone(523.25, 3.4125);
    std::ifstream again(log, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before + "523.25 3.4125\n");
}

TEST(HostSpeaker, LogThatIsNoPlainFileDropsTheToneWithoutWaiting) {
    TempTree tree;
    const auto fifo = tree.root() / "TONES.FIFO";
    // Opening a FIFO for writing normally waits until somebody opens it for reading, and that wait
    // is what the speaker must avoid.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        bool reader;
    };
    const Case cases[] = {
        {"FIFO nobody reads", false},
        {"FIFO with a reader", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = wait_status_of_child([&] {
            // O_NONBLOCK lets the reading end open although nobody writes yet, and keeps the read
            // below from waiting when nothing has come.
            const int reader = c.reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
            if (c.reader && reader < 0) return 2;
            LogSpeaker speaker(fifo);
            speaker.tone(800, 2.275);
            // With no reader there is nothing to look at: that tone came back at all is the
            // result.
            if (reader < 0) return 0;
            char buf[64];
            // Exit code 1 means that bytes reached the FIFO. End of file and a read error both
            // count as nothing written.
            return ::read(reader, buf, sizeof buf) > 0 ? 1 : 0;
        });
        EXPECT_EQ(describe_wait_status(status), "exit 0");
    }
}

// ---- Printer ----

TEST(HostPrinter, FileReceivesEveryByteAppended) {
    TempTree tree;
    const auto out = tree.file("LPT1.OUT", "before\r\n");
    HostPrinter printer(out.string(), std::nullopt);
    EXPECT_EQ(printer.status(), HostPrinter::kReady);
    // The lengths are given because the data holds NUL bytes, at which a plain C string would end.
    // The 19 takes in the closing NUL of the first literal, whose text has 18 characters.
    const std::string job = std::string("Line 1\r\n\tTabbed\r\n\f", 19) + std::string("\0\x1b@", 3);
    EXPECT_TRUE(printer.write(job));
    EXPECT_TRUE(printer.write("\r\n"));
    printer.end_job();
    EXPECT_TRUE(printer.write("second job\f"));
    printer.end_job();
    // The bytes arrive as written, with no line end translated and no separator put between the
    // jobs, after what the file held before.
    EXPECT_EQ(slurp(out), "before\r\n" + job + "\r\nsecond job\f");
}

TEST(HostPrinter, DefaultsToLpt1TxtInTheCurrentDirectory) {
    TempTree tree;
    const fs::path was = fs::current_path();
    fs::current_path(tree.root());
    HostPrinter printer(std::nullopt, std::nullopt);
    // The directory is changed back before the first write. The file must still appear in the
    // temporary folder, so the default path has to be fixed when the printer is constructed.
    fs::current_path(was);
    EXPECT_TRUE(printer.write("x\r\n"));
    printer.end_job();
    EXPECT_EQ(slurp(tree.root() / "LPT1.TXT"), "x\r\n");
}

TEST(HostPrinter, StatusFileDecidesReadiness) {
    TempTree tree;
    const auto out = tree.root() / "PRN.OUT";
    const auto status = tree.root() / "STATUS";
    // One printer serves all the cases while the status file changes under it, so the file has to
    // be read afresh at each status test and write.
    HostPrinter printer(out.string(), status.string());
    struct Case {
        const char* name;
        const char* content;
        std::uint8_t byte;
    };
    // The first word is read as hexadecimal, with an optional 0x or h. "190" is more than a byte
    // holds and counts as offline, as do words that are no number and an empty file.
    const Case cases[] = {
        {"ready", "90", 0x90},
        {"offline", "18\n", 0x18},
        {"out of paper", "38", 0x38},
        {"busy and ready bits", "D0", 0xD0},
        {"lower-case hex", "d0", 0xD0},
        {"first word only", "  90 ready\n", 0x90},
        {"0x prefix", "0x38", 0x38},
        {"h suffix", "18h", 0x18},
        {"garbage is not ready", "ready", HostPrinter::kOffline},
        {"empty is not ready", "", HostPrinter::kOffline},
        {"too large is not ready", "190", HostPrinter::kOffline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree.file("STATUS", c.content);
        EXPECT_EQ(printer.status(), c.byte);
        // Before the first case there is no output file yet; that case is a ready one, and its
        // write makes the file.
        const std::string before = fs::exists(out) ? slurp(out) : "";
        // Of these values only 0x90 lets a write through. 0xD0 is reported as it stands, yet the
        // write is refused and the file stays as it was.
        EXPECT_EQ(printer.write("X"), c.byte == 0x90);
        EXPECT_EQ(slurp(out), before + (c.byte == 0x90 ? "X" : ""));
    }
    // Without the file the output decides.
    fs::remove(status);
    EXPECT_EQ(printer.status(), HostPrinter::kReady);
}

TEST(HostPrinter, StatusFileThatIsNoPlainFileIsNotReadyWithoutWaiting) {
    TempTree tree;
    const auto out = tree.root() / "PRN.OUT";
    const auto fifo = tree.root() / "STATUS.FIFO";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = tree.dir("STATUS.DIR");
    struct Case {
        const char* name;
        fs::path status_file;
    };
    const Case cases[] = {
        {"FIFO nobody writes", fifo},
        {"folder", folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening a FIFO for reading would wait for a writer, so the attempt is made in a child.
        // Exit code 1 blames the status, 2 a write that was let through.
        const int status = wait_status_of_child([&] {
            HostPrinter printer(out.string(), c.status_file.string());
            if (printer.status() != HostPrinter::kOffline) return 1;
            if (printer.write("X")) return 2;
            return 0;
        });
        EXPECT_EQ(describe_wait_status(status), "exit 0");
    }
    // A refused write must not even create the output file.
    EXPECT_FALSE(fs::exists(out));
}

TEST(HostPrinter, StatusFileIsReadOnlyAsFarAsItsFirstWord) {
    TempTree tree;
    // The word is followed by 1 MiB of filler, so reading the whole file would exceed the 4096
    // bytes allowed below many times over.
    const auto status = tree.file("STATUS", "90\n" + std::string(1 << 20, 'x'));
    HostPrinter printer((tree.root() / "PRN.OUT").string(), status.string());
    // Taken after the printer is constructed, so that the difference covers the status test and
    // not the setup.
    const auto before = bytes_read_so_far();
    if (!before) GTEST_SKIP() << "the host does not count the bytes read";
    EXPECT_EQ(printer.status(), HostPrinter::kReady);
    const auto after = bytes_read_so_far();
    ASSERT_TRUE(after.has_value());
    // The count includes reading the count itself, a few hundred bytes.
    EXPECT_LT(*after - *before, 4096);
}

TEST(HostPrinter, OutputThatCannotBeOpenedIsNotReady) {
    TempTree tree;
    // The status file named here does not exist, so the output decides, and its folder is missing.
    HostPrinter printer((tree.root() / "NO-FOLDER" / "PRN.OUT").string(),
                        (tree.root() / "NO-STATUS").string());
    EXPECT_EQ(printer.status(), HostPrinter::kOffline);
    EXPECT_FALSE(printer.write("X"));
    // Testing a printer whose file does not exist yet does not make the file.
    HostPrinter fresh((tree.root() / "FRESH.OUT").string(), std::nullopt);
    EXPECT_EQ(fresh.status(), HostPrinter::kReady);
    EXPECT_FALSE(fs::exists(tree.root() / "FRESH.OUT"));
}

TEST(HostPrinter, PipeSendsEachJobToTheCommand) {
    TempTree tree;
    const auto out = tree.root() / "PIPED.OUT";
    // A leading "|" makes the rest a shell command. It appends with >>, because each job starts
    // the command anew and a plain > would leave only the last job.
    HostPrinter printer("|cat >> '" + out.string() + "'", std::nullopt);
    EXPECT_EQ(printer.status(), HostPrinter::kReady);
    EXPECT_TRUE(printer.write("Report\r\n"));
    EXPECT_TRUE(printer.write("\f"));
    printer.end_job();
    // Both writes went to one run of the command. The file can be compared only after end_job,
    // when cat has seen the end of its input and finished.
    EXPECT_EQ(slurp(out), "Report\r\n\f");
    EXPECT_TRUE(printer.write("Second\r\n"));
    printer.end_job();
    EXPECT_EQ(slurp(out), "Report\r\n\fSecond\r\n");
}

// The print command is a host program like any other: whatever this process ignores or
// blocks (SIGXFSZ, so that a full file is a write error here), it starts with every
// signal at its default and none blocked.
TEST(HostPrinter, PipeCommandStartsWithEverySignalAtItsDefault) {
    TempTree tree;
    const auto out = tree.root() / "SIGNALS.OUT";
    const int status = wait_status_of_child([&] {
        // Ignored signals and the blocked mask pass on to a started program unless they are reset,
        // so this child sets up both for the command to inherit.
        for (const int sig : {SIGXFSZ, SIGHUP, SIGUSR1}) ::signal(sig, SIG_IGN);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
        // cat takes the whole job first, so the write succeeds. Then grep reads /proc/self/status,
        // its own, which shows the signal state it got from the shell.
        HostPrinter printer(
            "|cat >/dev/null; grep -E '^Sig(Ign|Blk)' /proc/self/status >'" + out.string() + "'",
            std::nullopt);
        if (!printer.write("Report\r\n")) return 2;
        return printer.end_job() ? 0 : 3;
    });
    ASSERT_EQ(describe_wait_status(status), "exit 0");
    const std::string seen = slurp(out);
    // The label with its tab is 8 characters long, and the mask follows as 16 hexadecimal digits;
    // hence the offset 8 and length 16 below.
    const std::size_t blocked_at = seen.find("SigBlk:\t");
    const std::size_t ignored_at = seen.find("SigIgn:\t");
    ASSERT_TRUE(blocked_at != std::string::npos && ignored_at != std::string::npos) << seen;
    EXPECT_EQ(std::stoull(seen.substr(blocked_at + 8, 16), nullptr, 16), 0u) << seen;
    // Signals 32 and 33 are the C library's own: its way of starting a program (posix_spawn)
    // leaves them ignored, and no program takes them.
    const std::uint64_t library_own = std::uint64_t{3} << 31;
    // Signal n is bit n - 1 of the mask, so signals 32 and 33 are bits 31 and 32, which 3 shifted
    // left by 31 covers.
    EXPECT_EQ(std::stoull(seen.substr(ignored_at + 8, 16), nullptr, 16) & ~library_own, 0u) << seen;
}

TEST(HostPrinter, PipeCommandOutputStaysOffTheScreen) {
    TempTree tree;
    const auto out = tree.root() / "SEEN.OUT";
    // The command's own output would land on the terminal; it must go nowhere.
    HostPrinter printer("|cat; echo noise; echo more >&2", std::nullopt);
    // Standard output is swapped for a file while the job runs. Between the swap and its undoing
    // nothing is asserted, as a failure message would go into the capture.
    const int saved = ::dup(STDOUT_FILENO);
    FILE* capture = std::fopen(out.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    ::dup2(fileno(capture), STDOUT_FILENO);
    const bool wrote = printer.write("data");
    printer.end_job();
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::fclose(capture);
    EXPECT_TRUE(wrote);
    EXPECT_EQ(slurp(out), "");
}

TEST(HostPrinter, DeadCommandIsAPrinterErrorNotACrash) {
    HostPrinter printer("|exit 0", std::nullopt);
    const std::string block(65536, 'x');
    bool failed = false;
    // The first blocks may still succeed, into the pipe's buffer or before the shell has ended. Up
    // to 64 blocks of 64 KiB, 4 MiB in all, give the failure time to show.
    for (int i = 0; i < 64 && !failed; ++i) failed = !printer.write(block);
    EXPECT_TRUE(failed);
    printer.end_job();
}

TEST(HostPrinter, CommandLeavingDuringALongWriteIsAPrinterErrorNotACrash) {
    // The kernel signals SIGPIPE also when the reader goes away while a write longer than
    // the pipe holds is under way; the write then returns only the part it made.
    struct Case {
        const char* name;
        const char* command;
    };
    const Case cases[] = {
        {"command reads a little and ends", "|head -c 10 >/dev/null"},
        {"command reads nothing and fails", "|false"},
        {"command ends at once", "|exit 0"},
    };
    // More than the 65536 bytes a Linux pipe holds by default, so the write cannot finish without
    // a reader and is under way when the command leaves.
    const std::string block(200000, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = wait_status_of_child([&] {
            ::signal(SIGPIPE, SIG_DFL);
            // Whether the command leaves before or during the write is a matter of timing, so each
            // command gets three jobs.
            for (int job = 0; job < 3; ++job) {
                HostPrinter printer(c.command, std::nullopt);
                if (printer.write(block)) return 1;
                printer.end_job();
            }
            // A SIGPIPE that was only held back would strike as soon as it is unblocked, so none
            // may be left pending.
            return sigpipe_pending() ? 2 : 0;
        });
        EXPECT_EQ(describe_wait_status(status), "exit 0");
    }
}

// A printer file that is a FIFO: its reader may go away as a print command's may, and a
// write then is a printer error, never the SIGPIPE that would end the program.
TEST(HostPrinter, FifoWhoseReaderLeavesIsAPrinterErrorNotACrash) {
    TempTree tree;
    const auto fifo = tree.root() / "LPT1.FIFO";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int status = wait_status_of_child([&] {
        ::signal(SIGPIPE, SIG_DFL);
        // The reader is opened first, so that the printer finds one and its first write succeeds;
        // closing it then leaves the FIFO with nobody to read.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        if (reader < 0) return 3;
        HostPrinter printer(fifo.string(), std::nullopt);
        if (!printer.write("first line\r\n")) return 4;
        ::close(reader);
        if (printer.write(std::string(200000, 'x'))) return 1;
        printer.end_job();
        return sigpipe_pending() ? 2 : 0;
    });
    EXPECT_EQ(describe_wait_status(status), "exit 0");
}

TEST(HostPrinter, FailedCommandMakesTheNextStatusTestNotReadyOnce) {
    struct Case {
        const char* name;
        const char* command;
        bool fails;
    };
    const Case cases[] = {
        {"command that succeeds", "|cat >/dev/null", false},
        {"command that fails", "|cat >/dev/null; false", true},
        {"command that exits with a code", "|cat >/dev/null; exit 3", true},
        {"command that is not there", "|vk-no-such-print-command", true},
        {"command that is killed", "|kill -9 $$", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostPrinter printer(c.command, std::nullopt);
        EXPECT_EQ(printer.status(), HostPrinter::kReady);
        const bool wrote = printer.write("Report\r\n\f");
        // A failing command may go before or after the text is in the pipe, so its write may end
        // either way. Only a command that reads everything must give true.
        if (!c.fails) {
            EXPECT_TRUE(wrote);
        }
        EXPECT_EQ(printer.end_job(), !c.fails) << "the job itself is the failed one";
        // The failure shows in one status test, which also clears it; the next finds the printer
        // ready again, so one bad job does not block those after it.
        EXPECT_EQ(printer.status(), c.fails ? HostPrinter::kOffline : HostPrinter::kReady);
        EXPECT_EQ(printer.status(), HostPrinter::kReady) << "reported once";
    }
}

// A command that goes away without its job, even with a good exit, has lost the job: the
// job fails at its end too, not only the write that found the command gone.
TEST(HostPrinter, AJobWhoseWriteFailedFailsAtItsEnd) {
    // "exec <&-" closes the shell's standard input, the only reader. 1 MiB is more than the pipe
    // takes, so the write has to notice, and the exit code 0 must not cover it up.
    HostPrinter printer("|exec <&-; exit 0", std::nullopt);
    EXPECT_FALSE(printer.write(std::string(1 << 20, 'x'))) << "nobody reads the job";
    EXPECT_FALSE(printer.end_job());
}

// A print command that never ends, or never reads its input, must not hold the program:
// past the limit its job has failed and the command is left to finish on its own.
TEST(HostPrinter, CommandPastItsLimitFailsTheJobWithoutHoldingTheProgram) {
    using std::chrono::milliseconds;
    TempTree tree;
    const std::string pid_file = (tree.root() / "pid").string();
    struct Case {
        const char* name;
        std::string command;
        std::size_t bytes;  // more than a pipe holds makes the writes wait
    } cases[] = {
        {"command that reads and never ends",
         "|echo $$ >" + pid_file + "; cat >/dev/null; exec sleep 60", 100},
        {"command that never reads", "|echo $$ >" + pid_file + "; exec sleep 60", 1 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A pid left from the case before would end the wait below too early and send the kill to
        // the wrong process.
        std::filesystem::remove(pid_file);
        // The limit is 300 ms. Both commands write the shell's pid and then exec sleep, which
        // keeps that pid, so the file names the process that is still running.
        HostPrinter printer(c.command, std::nullopt, nullptr, milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        const bool wrote = printer.write(std::string(c.bytes, 'x'));
        const bool ended = printer.end_job();
        const auto took = std::chrono::steady_clock::now() - start;
        // Either call may report the failure: 100 bytes fit in the pipe, so there the end has to
        // tell, while 1 MiB can already fail in the write.
        EXPECT_FALSE(wrote && ended) << "the job counted as printed";
        // The command sleeps for 60 seconds, so 30 tells a program that waited for it from one
        // that is merely slow.
        EXPECT_LT(took, std::chrono::seconds(30)) << "the program waited for the command";
        EXPECT_EQ(printer.stray_commands(), 1u) << "left to finish on its own";
        // The command is the test's to end.
        for (int i = 0; i < 500 && !std::filesystem::exists(pid_file); ++i) {
            // 500 rounds of 10 ms give the shell up to five seconds to write its pid.
            std::this_thread::sleep_for(milliseconds(10));
        }
        std::ifstream in(pid_file);
        int pid = 0;
        // pid stays 0 when the file is missing or holds no number, and kill with 0 would signal
        // the test's own process group.
        if (in >> pid && pid > 0) ::kill(pid, SIGKILL);
    }
}

TEST(HostPrinter, CommandLeftRunningIsReapedOnceItEnds) {
    // The command sleeps 200 ms after its input ends and the limit is 20 ms, so end_job gives up
    // while the command is still alive.
    HostPrinter printer("|cat >/dev/null; sleep 0.2", std::nullopt, nullptr,
                        std::chrono::milliseconds(20));
    ASSERT_TRUE(printer.write("Report\r\n"));
    EXPECT_FALSE(printer.end_job());
    EXPECT_EQ(printer.stray_commands(), 1u);
    for (int i = 0; i < 1000 && printer.stray_commands() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // An ordinary call on the printer, in which it can collect the ended command. The loop
        // allows ten seconds in steps of 10 ms.
        printer.status();
    }
    EXPECT_EQ(printer.stray_commands(), 0u) << "the ended command was not reaped";
}

// A printer file whose disk is full: the job fails, whether at a write or at its end.
TEST(HostPrinter, PrinterFileOnAFullDiskFailsTheJob) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Writing to /dev/full fails with "no space left", which stands in for a full disk.
    HostPrinter printer("/dev/full", std::nullopt);
    const bool wrote = printer.write("Report\r\n\f");
    const bool ended = printer.end_job();
    EXPECT_FALSE(wrote && ended);
}

// Long blocks go to the file behind the program, taken or copied; a short write is in the
// file when it returns, after every block before it.
TEST(HostPrinter, LongBlocksAndShortWritesReachTheFileInTheirOrder) {
    TempTree tree;
    const auto out = tree.file("LPT1.TXT", "before\r\n");
    HostPrinter printer(out.string(), std::nullopt);
    std::string expected = "before\r\n";
    auto block_of = [](char c, std::size_t size) {
        std::string b;
        // Seven characters repeat from the given one on, so a lost, doubled or misplaced piece
        // changes the file's text and not just its length.
        for (std::size_t i = 0; i < size; ++i) b += static_cast<char>(c + i % 7);
        return b;
    };
    for (int round = 0; round < 3; ++round) {
        std::string taken = block_of(static_cast<char>('A' + round), std::size_t{1} << 20);
        // Noted before the call, since write_block may take the string's contents.
        expected += taken;
        EXPECT_TRUE(printer.write_block(taken));
        const std::string copied = block_of('a', std::size_t{100} << 10);
        expected += copied;
        EXPECT_TRUE(printer.write(copied));
        std::string small_block = "page " + std::to_string(round) + "\f";
        expected += small_block;
        EXPECT_TRUE(printer.write_block(small_block));
        EXPECT_TRUE(printer.write("\r\n"));
        expected += "\r\n";
        // No job has ended here: the short write just made must have waited for the long blocks
        // before it, so the file is complete at this point.
        EXPECT_EQ(slurp(out), expected) << "round " << round;
    }
    EXPECT_TRUE(printer.end_job());
    EXPECT_EQ(slurp(out), expected);
}

// A printer file that fills up in the middle of a long job: the job fails, told at the
// latest by the write after the block that did not fit, and the file holds the job's bytes
// up to where the disk refused them and nothing after.
TEST(HostPrinter, PrinterFileThatFillsInALongJobKeepsWhatFitAndFailsTheJob) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    struct Case {
        const char* name;
        std::size_t room;    // what the file may grow to
        int blocks;          // 1 MB blocks of the job
        int failing_block;   // the block the room ends in, counted from 1
    };
    // In the first case the room is 2.5 blocks, so blocks 1 and 2 fit and the third is cut in
    // half. In the second 100 bytes of block 4 fit, and in the third nothing does.
    const Case cases[] = {
        {"full in the third of six blocks", 2 * kBlock + kBlock / 2, 6, 3},
        {"full in the last block", 3 * kBlock + 100, 4, 4},
        {"full at the first byte", 0, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const auto out = tree.root() / "LPT1.TXT";
        std::string job;
        for (int b = 0; b < c.blocks; ++b) {
            for (std::size_t i = 0; i < kBlock; ++i) {
                // Each block runs through all 26 letters in steps of 7, and each odd block is
                // shifted by 13, so block 0 starts with A and block 1 with N. Neighbouring blocks
                // that change places would show.
                job += static_cast<char>('A' + (i * 7 + static_cast<std::size_t>(b) * 13) % 26);
            }
        }
        // 0: as expected; 1: a write failed before the block that did not fit, or none failed
        // by the write after it; 2: the end said the job printed; 3: the limit could not be set.
        const int status = wait_status_of_child([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(c.room), static_cast<rlim_t>(c.room)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
            HostPrinter printer(out.string(), std::nullopt);
            int first_false = 0;
            for (int b = 0; b < c.blocks; ++b) {
                // A view into job, not a copy; job outlives the printer's use of it.
                const std::string_view block(job.data() + static_cast<std::size_t>(b) * kBlock,
                                             kBlock);
                if (!printer.write(block) && first_false == 0) first_false = b + 1;
            }
            // For a failure in block 3 of 6, only write 3 or 4 may be the first to fail. No failed
            // write at all passes only when the last block is the one cut, as no write follows it;
            // end_job must then tell.
            const bool told_in_time =
                first_false == 0 ? c.failing_block == c.blocks
                                 : first_false >= c.failing_block && first_false <= c.failing_block + 1;
            if (!told_in_time) return 1;
            return printer.end_job() ? 2 : 0;
        }, 20);
        EXPECT_EQ(describe_wait_status(status), "exit 0");
        // With room 0 this is the empty string, so the file must exist and hold nothing.
        EXPECT_EQ(slurp(out), job.substr(0, c.room)) << "the file holds more or less than fit";
    }
}

TEST(HostPrinter, StatusFileOfflineStopsAPipe) {
    TempTree tree;
    const auto out = tree.root() / "PIPED.OUT";
    const auto status = tree.file("STATUS", "18");
    HostPrinter printer("|cat >> '" + out.string() + "'", status.string());
    EXPECT_EQ(printer.status(), 0x18);
    EXPECT_FALSE(printer.write("X"));
    tree.file("STATUS", "90");
    // The same printer works again once the status file says so. Only Y arrives, so the refused X
    // was not kept for later.
    EXPECT_TRUE(printer.write("Y"));
    printer.end_job();
    EXPECT_EQ(slurp(out), "Y");
}

// ---- BIOS ----

TEST(HostBios, MonitorSetting) {
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        std::uint16_t equipment;
        std::uint16_t crt_port;
    };
    // Only "mono" selects the other values; no setting, an empty one and an unknown word all give
    // the same as "colour".
    const Case cases[] = {
        {"unset", std::nullopt, 0x0020, 0x03D4}, {"mono", "mono", 0x0030, 0x03B4},
        {"colour", "colour", 0x0020, 0x03D4},    {"anything else", "green", 0x0020, 0x03D4},
        {"empty", "", 0x0020, 0x03D4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bios bios = bios_from_setting(c.setting);
        // The mask leaves bits 4 and 5, so the other bits of the word are free to change without
        // failing this test.
        EXPECT_EQ(bios.equipment_word & 0x30, c.equipment);
        EXPECT_EQ(bios.crt_port, c.crt_port);
    }
}

// ---- Starting a program ----

TEST(HostProgramExec, MissingFileIsFileNotFound) {
    TempTree tree;
    // Cleared first, so that ENOENT afterwards surely comes from this call. exec_program returns
    // only when the start failed, and gives the error both as its result and in errno.
    errno = 0;
    const int err = exec_program(tree.root() / "VK5-B010.EXE");
    EXPECT_EQ(err, ENOENT);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(exec_failure_code(err), DosErrorCode::kFileNotFound);
    EXPECT_EQ(exec_failure_code(ENOTDIR), DosErrorCode::kPathNotFound);
    EXPECT_EQ(exec_failure_code(EACCES), DosErrorCode::kAccessDenied);
}

TEST(HostProgramExec, ReplacesTheProcessWithNoArgumentsSameEnvironmentAndDirectory) {
    TempTree tree;
    // The program is a shell script that reports what it was started with: its own path, the
    // number of arguments, the directory and an inherited variable.
    const auto program = tree.file("VK5-B002.EXE",
                                   "#!/bin/sh\n"
                                   "{ echo \"$0\"; echo \"$#\"; pwd; echo \"$VK_EXEC_MARK\"; } > "
                                   "\"$VK_EXEC_OUT\"\n");
    // A file without execute permission could not be started.
    fs::permissions(program, static_cast<fs::perms>(0755));
    const auto out = tree.root() / "report";
    const auto work = tree.dir("work");
    // A successful start replaces the calling process, so it happens in a child and the test
    // itself goes on.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("VK_EXEC_MARK", "inherited", 1);
        ::setenv("VK_EXEC_OUT", out.c_str(), 1);
        // _exit ends the child without running the exit handlers it copied from the test program.
        // 126 means that the directory could not be entered, 127 that exec_program came back.
        if (::chdir(work.c_str()) != 0) ::_exit(126);
        exec_program(program);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The directory is made canonical because the temporary path may lead through a symbolic link,
    // which pwd would show resolved.
    EXPECT_EQ(slurp(out),
              program.string() + "\n0\n" + fs::canonical(work).string() + "\ninherited\n");
}

}  // namespace
}  // namespace vk::test
