/*
 * Runs the activity log from start-up to its menu on one shared state; the usage memory limit is
 * set before start-up, and the menu's result becomes the next program.
 */
#include "activitylog/program.h"

#include "activitylog/menu.h"
#include "activitylog/start.h"
#include "activitylog/state.h"

namespace vk::activitylog {

std::optional<NextProgram> run_activity_log(Machine& m) {
    return run_activity_log_with_memory(m, kUsageMemoryBytes);
}

std::optional<NextProgram> run_activity_log_with_memory(Machine& m,
                                                        std::size_t usage_memory_bytes) {
    ActivityLogState st(m);
    st.usage_memory_bytes = usage_memory_bytes;
    start_activity_log(st);
    return activity_log_menu(st);
}

}  // namespace vk::activitylog
