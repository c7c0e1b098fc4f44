#include "activitylog/start.h"

#include "activitylog/match_mode.h"
#include "framework/startup.h"

namespace vk::activitylog {

void start_activity_log(ActivityLogState& st) {
    st.rt.blanking_not_allowed = [&st] { return st.busy; };
    // F1 asks a running report to stop; the request waits for the scan to look at it.
    st.rt.key_trap = [&st](const Key& k) {
        if (!st.interrupt_enabled || !k.is_scan(scan::kF1)) return false;
        st.interrupt_requested = true;
        return true;
    };
    start_with_setup(st.rt, st.setup);
    st.names = names_from_setup(st.setup);
    st.rates = load_rate_table(st.rt.machine.disk);
    attach_rates(st.names, st.rates);
    switch_match_mode(st);
}

}  // namespace vk::activitylog
