#pragma once
#include <optional>

#include "platform/dos_error.h"

namespace vk::test {

// The DOS error a call throws, or nullopt when it throws none.
template <typename F>
std::optional<DosErrorCode> error_of(F&& f) {
    try {
        f();
    } catch (const DosError& e) {
        return e.code();
    }
    return std::nullopt;
}

}  // namespace vk::test
