// A delete run on the host's printers that fail: a printer file on a full disk, and a
// print command that fails the job when its input is closed. The deletion report is then
// lost, so the log stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "activitylog/program.h"
#include "framework/screen.h"
#include "framework/setup_options.h"
#include "platform/host/host_printer.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

struct HostPrinterCase {
    const char* name;
    const char* output;  // VANTORIK_PRINTER
};

const HostPrinterCase kFailingPrinters[] = {
    {"PrinterFileOnAFullDisk", "/dev/full"},
    {"PrintCommandFails", "|false"},
};

class DeleteRunOnAFailingHostPrinter : public ::testing::TestWithParam<HostPrinterCase> {};

TEST_P(DeleteRunOnAFailingHostPrinter, KeepsTheLog) {
    HeadlessMachine pc;
    SetupRecord setup = colour_setup();
    setup.option(kIdentification) = "1";
    write_setup(pc, setup);
    // A deletion report far below the report's block: it goes to the printer only at
    // the run's end.
    const std::string log = "A103-14-199209:00:00SMITH\r\n**03-14-199210:30:00\r\n";
    std::ofstream(pc.vant_dir() / "VKX-L002", std::ios::binary) << log;
    HostPrinter printer(std::string(GetParam().output), std::nullopt, &pc.clock,
                        std::chrono::milliseconds(5000));
    Machine m = pc.machine();
    Machine with_host_printer{m.screen,  m.display, m.keyboard, m.clock,
                              m.speaker, printer,   m.disk,     m.bios};
    pc.keys.type("2").press(Key::character(ascii::kEnter)).type("Y");
    try {
        activitylog::run_activity_log(with_host_printer);
        ADD_FAILURE() << "the program ended";
    } catch (const ScriptExhausted&) {
    }
    std::ifstream in(pc.vant_dir() / "VKX-L002", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), log);
    EXPECT_EQ(pc.screen.text_at(21, 2, 41), message_text("Processing Interrupted").substr(5, 41));
}

INSTANTIATE_TEST_SUITE_P(Printers, DeleteRunOnAFailingHostPrinter,
                         ::testing::ValuesIn(kFailingPrinters),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vk::test
