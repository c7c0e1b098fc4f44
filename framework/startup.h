#pragma once
// The start-up steps every program shares: F10 armed, setup loaded, colours and sounds
// applied, dimmer started.
#include "framework/files/setup.h"
#include "framework/runtime.h"

namespace vk {

// Returns false when the setup file was empty (or had just been created).
bool start_with_setup(Runtime& rt, SetupRecord& setup);

}  // namespace vk
