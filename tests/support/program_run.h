#pragma once
// Runs a whole program against the headless PC until it hands over or its key script
// runs out.
#include <functional>
#include <optional>

#include "framework/chain.h"
#include "framework/files/setup.h"
#include "platform/headless.h"

namespace vk::test {

struct RunResult {
    std::optional<NextProgram> next;  // the program it starts, when it ended that way
    bool ended = false;               // false: still waiting for a key
};

inline RunResult run_program(HeadlessMachine& pc,
                             const std::function<std::optional<NextProgram>(Machine&)>& program) {
    RunResult r;
    try {
        r.next = program(pc.machine());
        r.ended = true;
    } catch (const ScriptExhausted&) {
    }
    return r;
}

// Writes VK5-S001 in C:\VANT as the options program would write the record.
inline void write_setup(HeadlessMachine& pc, SetupRecord record) {
    save_setup(pc.disk, record, SetupWriter::kOptions);
}

}  // namespace vk::test
