#pragma once
// The stand-in for the shell's front program VK5-B000.EXE: it shows the menu that the
// utilities program defines and starts the utilities program. Running activities and
// writing the activity log are not part of it yet.
#include <optional>
#include <string>

#include "framework/chain.h"
#include "framework/runtime.h"
#include "framework/setup.h"
#include "platform/machine.h"

namespace vk::mainmenu {

struct MainMenuState {
    explicit MainMenuState(Machine& m) : rt(m, BlankPolicy::kActivityLog) {}
    Runtime rt;
    SetupRecord setup;
};

// Name of main activity 1 (A) to 24 (X); W and X are the built-in ones.
std::string activity_name(const MainMenuState& st, int activity);
void draw_main_menu(MainMenuState& st);

}  // namespace vk::mainmenu

namespace vk {
std::optional<NextProgram> run_main_menu(Machine& m);
}
