#pragma once
// The host's clock for the emulated PC, set from VANTORIK_CLOCK or the host's local time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/devices.h"

namespace vk {

// VANTORIK_CLOCK. The clock reads its starting moment once and runs on from there by
// the host's time since boot, so it never steps within a program: a daylight-saving
// change or a correction of the host clock cannot make a second last an hour or none.
// The next program reads the host's time afresh.
class HostClock final : public Clock {
  public:
    // setting "YYYY-MM-DD HH:MM:SS": the clock reads that moment now; nullopt: the
    // host's local time now. A malformed setting throws std::invalid_argument, since a
    // machine with a wrong clock is better not started.
    explicit HostClock(const std::optional<std::string>& setting);
    static HostClock from_environment();

    DateTime now() override;
    void sleep_ms(int ms) override;

  private:
    DateTime start_;
    std::int64_t started_at_ms_;  // time since boot when start_ was read
};

// "YYYY-MM-DD HH:MM:SS" as a valid calendar moment, or nullopt.
std::optional<DateTime> parse_clock_setting(std::string_view text);

}  // namespace vk
