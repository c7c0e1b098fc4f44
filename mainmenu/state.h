#pragma once
// The main menu program's one program-wide state record.
#include "framework/runtime.h"
#include "framework/setup.h"
#include "platform/machine.h"

namespace vk::mainmenu {

struct MainMenuState {
    explicit MainMenuState(Machine& m) : rt(m, BlankPolicy::kActivityLog) {}
    Runtime rt;
    SetupRecord setup;
};

}  // namespace vk::mainmenu
