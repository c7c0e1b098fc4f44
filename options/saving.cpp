/*
 * Turns the edited options into the stored setup: values are tidied first, the monitor flags and
 * the colours are worked out from them, and the file is written last so that it holds the final
 * values.
 */
#include "options/saving.h"

#include <array>
#include <string>
#include <string_view>

#include "framework/colors.h"
#include "framework/setup_options.h"
#include "options/rules.h"
#include "options/screens.h"

namespace vk::options {

namespace {
// A monochrome monitor shows only these; whatever was chosen would not be seen right.
constexpr std::array<std::string_view, 5> kMonochromeColours = {"0", "7", "15", "7", "0"};
}  // namespace

void save_options(OptionsState& s) {
    SetupRecord& setup = s.setup;
    show_window(s, kSavingSetup,
                s.screen_number == 1 ? kScreen1MessageWindow : kScreen2SavingWindow, true);

    setup.option(kDimmer) = tidy_dimmer(setup.option(kDimmer));
    if (setup.option(kBasicLog) == "N") setup.option(kLogUnidentified) = "N";
    setup.option(kLineFeeds) = tidy_line_feeds(setup.option(kLineFeeds));

    setup.mono_flag = setup.option(kMonitor) == "M" ? 1 : 0;
    // Options 1 to 5 are overwritten before the colours are recomputed below, so the screen and
    // the file both take the replacements; with "M" the colours chosen by the user are lost.
    if (setup.mono_flag == 1) {
        for (int n = 1; n <= 5; ++n) {
            setup.option(n) = std::string(kMonochromeColours[static_cast<std::size_t>(n - 1)]);
        }
    }
    setup.cga_flag = setup.option(kMonitor) == "C" ? 1 : 0;
    s.rt.colors = colors_from_setup(setup);

    save_setup(s.rt.machine.disk, setup, SetupWriter::kOptions);
}

}  // namespace vk::options
