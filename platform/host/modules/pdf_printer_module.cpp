// The PDF printer's module: its entry point makes a PdfJobWriter behind the PdfJobs
// interface, and nothing thrown inside leaves the module.
#include <exception>
#include <memory>
#include <string_view>

#include "platform/host/device_modules.h"
#include "platform/host/modules/pdf_printer.h"

namespace vk {
namespace {

class ModulePdfJobs final : public PdfJobs {
  public:
    ModulePdfJobs(const char* folder, VkModuleClock clock, Paper paper)
        : writer_(
              folder,
              [clock] {
                  DateTime t;
                  clock.now(clock.context, &t);
                  return t;
              },
              paper) {}

    bool ready() override {
        try {
            return writer_.ready();
        } catch (const std::exception&) {
            return false;
        }
    }
    bool write(const char* bytes, std::size_t size) override {
        try {
            return writer_.write(std::string_view(bytes, size));
        } catch (const std::exception&) {
            return false;
        }
    }
    bool end_job() override {
        try {
            return writer_.end_job();
        } catch (const std::exception&) {
            return false;
        }
    }

  private:
    PdfJobWriter writer_;
};

}  // namespace
}  // namespace vk

extern "C" __attribute__((visibility("default"))) vk::PdfJobs* vk_pdf_printer_create_v2(
    const char* folder, VkModuleClock clock, int paper) {
    // The entry point's type is the one the programs look it up as.
    [[maybe_unused]] const VkPdfPrinterCreate checked = &vk_pdf_printer_create_v2;
    const vk::Paper sheet =
        paper == static_cast<int>(vk::Paper::kA4) ? vk::Paper::kA4 : vk::Paper::kLetter;
    try {
        return new vk::ModulePdfJobs(folder != nullptr ? folder : "", clock, sheet);
    } catch (const std::exception&) {
        return nullptr;
    }
}
