#pragma once
// The activity log program's one program-wide state record.
#include "activitylog/id_filter.h"
#include "activitylog/usage_records.h"
#include "framework/files/code_names.h"
#include "framework/files/rate_table.h"
#include "framework/files/setup.h"
#include "framework/printer.h"
#include "framework/runtime.h"
#include "platform/machine.h"

namespace vk::activitylog {

struct ActivityLogState {
    explicit ActivityLogState(Machine& m) : rt(m, BlankPolicy::kAlwaysActs) {}

    Runtime rt;
    SetupRecord setup;
    // What the reports print: the names with their rates, from the setup and VK5-S005.
    CodeNames names;
    RateTable rates;
    // Switched once at start-up, so the program starts in matching word mode.
    MatchMode match_mode = MatchMode::kMatchingCharacters;
    int menu_choice = 0;
    // A run in progress or a key wait marked to start without the prompt tone.
    bool busy = false;
    bool interrupt_requested = false;
    bool interrupt_enabled = false;
    // The printer's state while a run prints.
    PrintState print;
    // What a report run's usage records may take in memory before they go to work files.
    std::size_t usage_memory_bytes = kUsageMemoryBytes;
};

}  // namespace vk::activitylog
