#include "activitylog/program.h"

#include "activitylog/menu.h"
#include "activitylog/start.h"
#include "activitylog/state.h"

namespace vk::activitylog {

std::optional<NextProgram> run_activity_log(Machine& m) {
    ActivityLogState st(m);
    start_activity_log(st);
    return activity_log_menu(st);
}

}  // namespace vk::activitylog
