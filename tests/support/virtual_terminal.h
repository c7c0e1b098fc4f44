#pragma once
// The tests take the harness's terminal emulator as one of their own helpers.
#include "harness/virtual_terminal.h"

namespace vk::test {
using harness::kDefaultColour;
using harness::TermCell;
using harness::VirtualTerminal;
}  // namespace vk::test
