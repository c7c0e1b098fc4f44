/*
 * Keeps a clock as a pair taken at construction: a calendar moment, from a strictly checked
 * setting or the host's local time, and the boot time in milliseconds beside it. Each reading adds
 * the boot time elapsed since then to that moment and changes neither. Sleeping uses the host
 * directly and leaves the pair alone.
 */
#include "platform/host/host_clock.h"

#include <time.h>

#include <cerrno>
#include <ctime>
#include <stdexcept>

#include "platform/ascii.h"
#include "platform/calendar.h"
#include "platform/host/environment.h"

namespace vk {

namespace {

// The digits text[pos, pos + width) as a number, or -1.
int digits_at(std::string_view text, std::size_t pos, std::size_t width) {
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        // A sign or a space gives -1 too, so "+5" is refused; the caller must have checked that
        // the text is long enough.
        if (!is_digit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<DateTime> parse_clock_setting(std::string_view text) {
    // YYYY-MM-DD HH:MM:SS
    // 0123456789012345678
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    DateTime t;
    t.year = digits_at(text, 0, 4);
    t.month = digits_at(text, 5, 2);
    t.day = digits_at(text, 8, 2);
    t.hour = digits_at(text, 11, 2);
    t.minute = digits_at(text, 14, 2);
    t.second = digits_at(text, 17, 2);
    t.millis = 0;
    // A -1 from digits_at fails here as well. The month is tested before days_in_month is called
    // with it, so month 13 never gets there.
    if (t.year < 0 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > days_in_month(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

namespace {

// Time since boot, suspended time included, so that a machine woken from sleep shows the
// right time again; it never steps, whatever the wall clock does.
std::int64_t boot_millis() {
    timespec ts{};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

DateTime host_local_time() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    ::localtime_r(&ts.tv_sec, &local);
    DateTime t;
    // The C library counts years from 1900 and months from 0.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second shows as :59
    t.millis = static_cast<int>(ts.tv_nsec / 1000000);
    return t;
}

}  // namespace

HostClock::HostClock(const std::optional<std::string>& setting) : started_at_ms_(boot_millis()) {
    if (!setting) {
        start_ = host_local_time();
        return;
    }
    const auto set = parse_clock_setting(*setting);
    if (!set) {
        throw std::invalid_argument("VANTORIK_CLOCK must be YYYY-MM-DD HH:MM:SS, not \"" +
                                    *setting + "\"");
    }
    start_ = *set;
}

HostClock HostClock::from_environment() {
    return HostClock(environment_value("VANTORIK_CLOCK"));
}

DateTime HostClock::now() {
    // Adding in milliseconds carries over midnight: 23:59:59.000 with 1500 ms elapsed reads
    // 00:00:00.500 the next day.
    return from_millis(millis_of(start_) + (boot_millis() - started_at_ms_));
}

void HostClock::sleep_ms(int ms) {
    if (ms <= 0) return;
    // The nanoseconds must stay below one second, hence the split: 1500 ms is 1 s and 500000000
    // ns.
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // A signal ends the sleep early with the remainder stored in left, so the next round waits
    // only for the rest.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace vk
