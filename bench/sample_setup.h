#pragma once
// The shell the start-up and switch benchmarks run: a colour first run's setup with every
// stored activity named, no sub menus, the sound on and no logging.
#include <filesystem>
#include <string>

#include "framework/files/setup.h"
#include "harness/colour_setup.h"
#include "platform/dos_fs.h"
#include "platform/host/device_modules.h"

namespace vk::bench {

inline SetupRecord sample_setup() {
    SetupRecord s = harness::colour_setup();
    for (int i = 0; i < kStoredActivities; ++i) {
        s.activities[static_cast<std::size_t>(i)].name = "Activity " + std::to_string(i + 1);
        s.activities[static_cast<std::size_t>(i)].sub_menu = "N";
    }
    return s;
}

// Makes drive C in root / "C" with the shell's folder C:\VANT: the four programs and their
// modules copied from bin_dir, the sample setup saved. The shell's host folder.
inline std::filesystem::path install_sample_shell(const std::filesystem::path& root,
                                                  const std::filesystem::path& bin_dir) {
    namespace fs = std::filesystem;
    const fs::path vant = root / "C" / "VANT";
    fs::create_directories(vant);
    for (const char* file : {"VK5-B000.EXE", "VK5-B002.EXE", "VK5-B006.EXE", "VK5-B010.EXE",
                             kPdfPrinterModule, kAudioSpeakerModule}) {
        fs::copy_file(bin_dir / file, vant / file, fs::copy_options::overwrite_existing);
    }
    DriveMap drives;
    drives.set('C', root / "C");
    DosFs disk(drives, vant);
    SetupRecord setup = sample_setup();
    save_setup(disk, setup, SetupWriter::kOptions);
    return vant;
}

}  // namespace vk::bench
