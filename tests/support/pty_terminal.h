#pragma once
// The tests take the harness's pseudo terminal as one of their own helpers.
#include "harness/pty_terminal.h"

namespace vk::test {
using harness::PtyTerminal;
}  // namespace vk::test
