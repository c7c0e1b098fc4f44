#pragma once
// The devices that live in modules (device_modules.h), as the programs see them: each
// loads its module from the program's folder at its first use, so that a program whose
// machine never chooses the device never loads its libraries. A module that is not there
// or cannot be loaded is the device failing: the PDF printer is a printer that is never
// ready, the audio speaker sounds the bell instead; either says why on standard error when
// it goes, as the device itself does when it fails.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/device_modules.h"

namespace vk {

// The folder of the running program's own file (/proc/self/exe), where its modules lie;
// empty when it cannot be told.
std::filesystem::path program_folder();

// The entry point of the module file_name in folder; null, with the reason in error, when
// the module is not there, cannot be loaded or lacks the entry. A module once loaded stays
// loaded for the rest of the process: the libraries it brings start threads and register
// handlers at exit that must not find their code gone.
void* module_entry(const std::filesystem::path& folder, const char* file_name, const char* entry,
                   std::string& error);

// VANTORIK_PRINTER=pdf:FOLDER through the PDF printer's module in module_folder.
class ModulePdfPrinter final : public PdfJobs {
  public:
    // folder: where the files go (fixed now as an absolute path, whatever the current
    // directory becomes); now: the machine's time; paper: the sheet of every page.
    ModulePdfPrinter(const std::filesystem::path& folder, std::function<DateTime()> now,
                     std::filesystem::path module_folder, Paper paper = Paper::kLetter);
    // The device goes first (it writes a job still open and its own note), then the note
    // on a module that could not be loaded.
    ~ModulePdfPrinter() override;
    ModulePdfPrinter(const ModulePdfPrinter&) = delete;
    ModulePdfPrinter& operator=(const ModulePdfPrinter&) = delete;

    bool ready() override;
    bool write(const char* bytes, std::size_t size) override;
    bool end_job() override;

    // Why the module could not be loaded; empty while it was not needed or was loaded.
    const std::string& problem() const { return problem_; }

  private:
    PdfJobs* device();
    static void now_for_module(void* context, DateTime* out);

    std::string folder_;
    std::function<DateTime()> now_;
    std::filesystem::path module_folder_;
    Paper paper_;
    std::unique_ptr<PdfJobs> device_;
    bool tried_ = false;
    bool job_failed_ = false;  // a write failed without a device: the job's end fails once
    std::string problem_;
};

// VANTORIK_SOUND=speaker through the audio speaker's module in module_folder: the module is
// loaded at the first tone that lasts; without it every tone goes to the fallback.
class ModuleAudioSpeaker final : public Speaker {
  public:
    ModuleAudioSpeaker(std::unique_ptr<Speaker> fallback, std::filesystem::path module_folder);
    // The device goes first (it lets its tones finish and writes its own note), then the
    // note on a module that could not be loaded.
    ~ModuleAudioSpeaker() override;
    ModuleAudioSpeaker(const ModuleAudioSpeaker&) = delete;
    ModuleAudioSpeaker& operator=(const ModuleAudioSpeaker&) = delete;

    void tone(double frequency_hz, double duration_ticks) override;

    // Whether tones have gone to the fallback: the module could not be loaded, or its
    // device could not sound them.
    bool fell_back() const { return fell_back_; }
    // The note on a module that could not be loaded; empty otherwise.
    const std::string& note() const { return note_; }

  private:
    static void fallback_tone(void* context, double frequency_hz, double duration_ticks);

    std::unique_ptr<Speaker> fallback_;
    std::filesystem::path module_folder_;
    std::unique_ptr<Speaker> device_;
    bool tried_ = false;
    bool fell_back_ = false;
    std::string note_;
};

}  // namespace vk
