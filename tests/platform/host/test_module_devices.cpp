// The devices loaded from modules: through the real modules of the build they print and
// sound, and a module that is missing, broken or of the wrong kind is the device failing
// (a PDF printer never ready, the speaker's bell), with its note on standard error, never
// a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/host/host_printer.h"
#include "platform/host/module_devices.h"
#include "platform/host/speakers.h"
#include "platform/host_text.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// The folder of the real modules, set by the build. The tests load from it or copy out of it, and
// write only inside their own TempTree.
const fs::path kModules = VK_MODULE_DIR;
const DateTime kMorning{2026, 3, 14, 9, 5, 0, 0};

// One way for module loading to fail. The maker is a plain function pointer, so a case's lambda
// cannot capture anything and gets its tree as the argument.
struct BadModules {
    const char* name;
    // Fills the folder the modules are looked for in; returns that folder.
    fs::path (*make)(TempTree& tree);
};

// Both the printer test and the speaker test walk this table, so a new case has to break both
// modules at once.
const BadModules kBadModules[] = {
    {"no module in the folder", [](TempTree& tree) { return tree.dir("EMPTY"); }},
    {"the program's folder unknown", [](TempTree&) { return fs::path(); }},
    {"files that are not modules",
     [](TempTree& tree) {
         // Two kinds of junk: the printer's module is a line of text, the speaker's is an empty
         // file.
         tree.file(fs::path("JUNK") / kPdfPrinterModule, "not a shared object\n");
         tree.file(fs::path("JUNK") / kAudioSpeakerModule, "");
         return tree.root() / "JUNK";
     }},
    {"each module named as the other, without the entry looked for",
     [](TempTree& tree) {
         // These are real shared objects under each other's name, so the failure comes from the
         // missing entry, not from the file's format.
         const fs::path swapped = tree.dir("SWAPPED");
         fs::copy_file(kModules / kAudioSpeakerModule, swapped / kPdfPrinterModule);
         fs::copy_file(kModules / kPdfPrinterModule, swapped / kAudioSpeakerModule);
         return swapped;
     }},
};

TEST(ModuleDevices, TheBuildPutsBothModulesBesideThePrograms) {
    for (const char* module : {kPdfPrinterModule, kAudioSpeakerModule}) {
        EXPECT_TRUE(fs::is_regular_file(kModules / module)) << module;
        std::string error;
        // This compares addresses, not text. It holds because the loop's list is built from the
        // same two constants.
        const char* entry = module == kPdfPrinterModule ? kPdfPrinterEntry : kAudioSpeakerEntry;
        EXPECT_NE(module_entry(kModules, module, entry, error), nullptr) << error;
    }
}

TEST(ModuleDevices, PdfPrinterThroughItsModulePrintsAFile) {
    TempTree tree;
    const fs::path folder = tree.dir("REPORTS");
    {
        // The fixed clock makes the file name predictable: 2026-03-14 09:05:00 and the first job
        // give VANTORIK-20260314-090500-1.pdf.
        ModulePdfPrinter printer(
            folder, [] { return kMorning; }, kModules);
        ASSERT_TRUE(printer.ready()) << printer.problem();
        const std::string job = "Through the module\r\n\f";
        ASSERT_TRUE(printer.write(job.data(), job.size()));
        ASSERT_TRUE(printer.end_job());
        EXPECT_TRUE(printer.problem().empty());
    }
    const fs::path pdf = folder / "VANTORIK-20260314-090500-1.pdf";
    ASSERT_TRUE(fs::is_regular_file(pdf)) << "named by the machine's clock";
    EXPECT_TRUE(slurp(pdf).starts_with("%PDF-"));
}

TEST(ModuleDevices, PdfPrinterWithoutItsModuleIsNeverReadyAndSaysWhy) {
    for (const BadModules& c : kBadModules) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const fs::path folder = tree.dir("REPORTS");
        const fs::path modules = c.make(tree);
        // Capture begins before the printer exists and ends after it is destroyed, so a note
        // written at either end of its life is counted.
        testing::internal::CaptureStderr();
        {
            // With no status file given, the offline status below can only come from the PDF
            // device itself.
            HostPrinter printer("pdf:" + folder.string(), std::nullopt, nullptr,
                                HostPrinter::kCommandLimit, modules);
            EXPECT_EQ(printer.status(), HostPrinter::kOffline);
            EXPECT_FALSE(printer.write("lost\r\n"));
            EXPECT_FALSE(printer.end_job()) << "a job that printed nothing was called done";
            // Asked again because a failed job must not bring the printer back to ready.
            EXPECT_EQ(printer.status(), HostPrinter::kOffline);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fs::is_empty(folder)) << "a file was left";
        // Only the start is compared, since the reason after it differs from case to case.
        const std::string note =
            "VANTORIK_PRINTER=pdf:" + folder.string() + ": the PDF printer could not be loaded: ";
        EXPECT_TRUE(said.starts_with(note)) << said;
        // Two status calls, a write and an end of job all meet the missing module, yet one line in
        // total may come out.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one note: " << said;
    }
}

TEST(ModuleDevices, AudioSpeakerWithoutItsModuleRingsTheBellAndSaysWhy) {
    for (const BadModules& c : kBadModules) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const fs::path modules = c.make(tree);
        auto bell = std::make_unique<RecordingSpeaker>();
        // Taken before the move below. Moving the unique_ptr leaves the object where it is, so the
        // reference stays good until the speaker is destroyed.
        RecordingSpeaker& fallback = *bell;
        testing::internal::CaptureStderr();
        std::string note;
        std::vector<Tone> heard;
        {
            ModuleAudioSpeaker speaker(std::move(bell), modules);
            // Loading waits for the first tone that sounds. This silent one is also absent from
            // the tones expected of the fallback.
            speaker.tone(0, 0);
            EXPECT_FALSE(speaker.fell_back()) << "a silent tone loaded the module";
            speaker.tone(800, 2.275);
            speaker.tone(37, 0.1);
            EXPECT_TRUE(speaker.fell_back());
            // Copied while the speaker lives, because the note is compared with standard error
            // only after its destructor has run.
            note = speaker.note();
            heard = fallback.tones;  // the fallback goes with the speaker
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(heard, (std::vector<Tone>{{800, 2.275}, {37, 0.1}}))
            << "every tone goes to the fallback, which picks what rings";
        EXPECT_TRUE(
            note.starts_with("VANTORIK_SOUND=speaker: the host's audio could not be "
                             "loaded ("))
            << note;
        EXPECT_TRUE(note.ends_with("), the terminal bell sounded instead")) << note;
        // An exact match, so anything else written to standard error, or a second copy of the
        // note, fails the test.
        EXPECT_EQ(said, shown_host_text(note) + "\n") << "the note, once, when the speaker goes";
    }
}

TEST(ModuleDevices, SpeakerSettingWithoutItsModuleStillRingsTheTerminal) {
    TempTree tree;
    // Declared outside the inner block so that its bell count can still be read once the speaker
    // is gone.
    NullDisplay display;
    testing::internal::CaptureStderr();
    {
        auto speaker = speaker_from_setting(std::string("speaker"), display, tree.dir("EMPTY"));
        speaker->tone(800, 2.275);
        speaker->tone(37, 0.1);
    }
    // The text is dropped, but the call is needed: it ends the capture, and googletest allows only
    // one capture of a stream at a time.
    testing::internal::GetCapturedStderr();
    // Of the two tones, 800 for 2.275 rings and 37 for 0.1 does not, so the count is 1.
    EXPECT_EQ(display.bells, 1) << "the click rings no bell";
}

}  // namespace
}  // namespace vk::test
