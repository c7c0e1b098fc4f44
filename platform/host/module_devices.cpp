/*
 * Stands in for a printer and a speaker whose code is loaded with dlopen when first needed. Both
 * classes get a create function through module_entry, call it once and forward later calls to the
 * device it returns. They pass the module a callback with their own address as context, for the
 * time or for the fallback tone, so the object must outlive its device. A failed load is
 * remembered, not retried, and its reason is printed by the destructor.
 */
#include "platform/host/module_devices.h"

#include <dlfcn.h>

#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/host_text.h"

namespace vk {

namespace fs = std::filesystem;

fs::path program_folder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // An empty result is not an error here: module_entry turns it into one when a module is asked
    // for.
    if (ec || !self.is_absolute()) return {};
    return self.parent_path();
}

void* module_entry(const fs::path& folder, const char* file_name, const char* entry,
                   std::string& error) {
    // With an empty folder the path would be a bare file name, which dlopen looks for in the
    // system's library folders instead.
    if (folder.empty()) {
        error = std::string(file_name) + ": the program's own folder is not known";
        return nullptr;
    }
    const fs::path file = folder / file_name;
    // RTLD_NOW makes a missing symbol fail here, where it can be reported, and not at some later
    // call. The handle is not closed, even when the entry turns out to be missing.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        error = why != nullptr ? why : file.string() + ": cannot be loaded";
        return nullptr;
    }
    ::dlerror();
    void* found = ::dlsym(handle, entry);
    if (found == nullptr) {
        error = file.string() + ": not a module of this build (no " + entry + ")";
        return nullptr;
    }
    return found;
}

ModulePdfPrinter::ModulePdfPrinter(const fs::path& folder, std::function<DateTime()> now,
                                   fs::path module_folder, Paper paper)
    : now_(std::move(now)), module_folder_(std::move(module_folder)), paper_(paper) {
    if (folder.empty()) return;  // no folder: a printer that is never ready
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    folder_ = (ec ? folder : absolute).string();
}

ModulePdfPrinter::~ModulePdfPrinter() {
    // Reset here and not left to member destruction: now_ and folder_ are still alive if the
    // device asks for the time while it finishes, and problem_ is printed after it.
    device_.reset();
    if (!problem_.empty()) {
        const std::string line =
            shown_host_text("VANTORIK_PRINTER=pdf:" + folder_ + ": " + problem_);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// Called from the module through a plain function pointer. An exception from the clock stops here
// and gives a default DateTime instead of unwinding through the module's code.
void ModulePdfPrinter::now_for_module(void* context, DateTime* out) {
    try {
        *out = static_cast<ModulePdfPrinter*>(context)->now_();
    } catch (...) {
        *out = DateTime{};
    }
}

PdfJobs* ModulePdfPrinter::device() {
    // tried_ is set before the attempt, so a failure leaves device_ null for good and later calls
    // return at once.
    if (!std::exchange(tried_, true)) {
        std::string error;
        auto create = reinterpret_cast<VkPdfPrinterCreate>(
            module_entry(module_folder_, kPdfPrinterModule, kPdfPrinterEntry, error));
        if (create != nullptr) {
            device_.reset(create(folder_.c_str(), VkModuleClock{this, &now_for_module},
                                 static_cast<int>(paper_)));
            if (!device_) error = "the PDF printer could not be set up";
        }
        if (!device_) problem_ = "the PDF printer could not be loaded: " + error;
    }
    return device_.get();
}

bool ModulePdfPrinter::ready() {
    PdfJobs* pdf = device();
    return pdf != nullptr && pdf->ready();
}

bool ModulePdfPrinter::write(const char* bytes, std::size_t size) {
    PdfJobs* pdf = device();
    if (pdf == nullptr) {
        // Remembered for end_job, since there is no device to report the lost bytes.
        job_failed_ = true;
        return false;
    }
    return pdf->write(bytes, size);
}

bool ModulePdfPrinter::end_job() {
    // Without a device, two failed writes and then end_job give false once; the next end_job, with
    // nothing written in between, gives true. device_ is read directly, so ending a job does not
    // load the module.
    if (std::exchange(job_failed_, false)) return false;
    return device_ == nullptr || device_->end_job();
}

ModuleAudioSpeaker::ModuleAudioSpeaker(std::unique_ptr<Speaker> fallback, fs::path module_folder)
    : fallback_(std::move(fallback)), module_folder_(std::move(module_folder)) {}

ModuleAudioSpeaker::~ModuleAudioSpeaker() {
    device_.reset();
    if (!note_.empty()) std::fprintf(stderr, "%s\n", shown_host_text(note_).c_str());
}

// Serves both as the module's callback and as the direct path in tone, so fell_back_ is set
// whichever way a tone reaches the fallback.
void ModuleAudioSpeaker::fallback_tone(void* context, double frequency_hz, double duration_ticks) {
    auto* self = static_cast<ModuleAudioSpeaker*>(context);
    self->fell_back_ = true;
    self->fallback_->tone(frequency_hz, duration_ticks);
}

void ModuleAudioSpeaker::tone(double frequency_hz, double duration_ticks) {
    // A tone of no length opens nothing, as on the device itself.
    if (!tried_ && !(duration_ticks > 0)) return;
    if (!std::exchange(tried_, true)) {
        std::string error;
        auto create = reinterpret_cast<VkAudioSpeakerCreate>(
            module_entry(module_folder_, kAudioSpeakerModule, kAudioSpeakerEntry, error));
        if (create != nullptr) {
            device_.reset(create(VkModuleFallback{this, &fallback_tone}));
            if (!device_) error = "the audio speaker could not be set up";
        }
        if (!device_) {
            note_ = "VANTORIK_SOUND=speaker: the host's audio could not be loaded (" + error +
                    "), the terminal bell sounded instead";
        }
    }
    // The tone that triggered the load is sounded as well, by the new device or by the fallback.
    if (device_) {
        device_->tone(frequency_hz, duration_ticks);
    } else {
        fallback_tone(this, frequency_hz, duration_ticks);
    }
}

}  // namespace vk
