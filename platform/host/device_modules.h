#pragma once
// What the programs and the device modules share. The PDF printer (cairo, fontconfig) and
// the speaker through the host's audio (SDL2) bring some fifty shared libraries with them,
// and loading those is most of a program's start; so those two devices are built as
// modules that lie beside the programs and are loaded only when the machine's settings
// choose the device, at its first use.
//
// Each module has one C entry point that makes its device. The program uses the device
// through its virtual functions, with plain values only, and gives it back through its
// virtual destructor, so that nothing one side allocates is freed by the other (each side
// carries its own C++ runtime). The entry points carry the interface's version in their
// names: a module of another build that does not have them is refused, not misread.
#include <cstddef>

#include "platform/calendar.h"
#include "platform/devices.h"

namespace vk {

// The sheet the PDF printer prints on (VANTORIK_PAPER): the 66 lines of 1/6 inch and 80
// columns of 1/10 inch are the same on either.
enum class Paper : int { kLetter = 0, kA4 = 1 };

// LPT1 as PDF files, one a print job (PdfJobWriter in the module).
class PdfJobs {
  public:
    virtual ~PdfJobs() = default;
    // True while the folder and the font are there.
    virtual bool ready() = 0;
    // False when the job could not be begun or written.
    virtual bool write(const char* bytes, std::size_t size) = 0;
    // True when the job's file is in place or nothing was open.
    virtual bool end_job() = 0;
};

inline constexpr const char* kPdfPrinterModule = "vk_pdf_printer.so";
inline constexpr const char* kPdfPrinterEntry = "vk_pdf_printer_create_v2";
inline constexpr const char* kAudioSpeakerModule = "vk_audio_speaker.so";
inline constexpr const char* kAudioSpeakerEntry = "vk_audio_speaker_create_v1";

}  // namespace vk

extern "C" {

// The machine's time, read when a PDF print job begins.
struct VkModuleClock {
    void* context;
    void (*now)(void* context, vk::DateTime* out);
};

// Where the audio speaker sends the tones it cannot sound (the terminal bell).
struct VkModuleFallback {
    void* context;
    void (*tone)(void* context, double frequency_hz, double duration_ticks);
};

// folder: where the PDF files go, an absolute path, or empty for a printer never ready;
// paper: a vk::Paper. Null when the device could not be made.
using VkPdfPrinterCreate = vk::PdfJobs* (*)(const char* folder, VkModuleClock clock, int paper);
using VkAudioSpeakerCreate = vk::Speaker* (*)(VkModuleFallback fallback);

}  // extern "C"
