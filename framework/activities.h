#pragma once
// The shell's menu definition: main activities A to V are the user's, held in the setup
// file; W (the utilities) and X (the operating system entries) are built into the shell
// and never stored. Every program that shows or prints the menu reads W and X from here.
#include <array>
#include <string_view>

namespace vk {

inline constexpr int kMainActivities = 24;  // A to X
inline constexpr int kActivityWNumber = 23;
inline constexpr int kActivityXNumber = 24;

inline constexpr std::string_view kEnablePasswordMaintenance =
    "Enable Password Maintenance ............";
inline constexpr std::string_view kDisablePasswordMaintenance =
    "Disable Password Maintenance ...........";

struct BuiltInActivity {
    std::string_view name;
    std::string_view sub_menu;
    std::array<std::string_view, 8> sub_names;
};

// W's third sub activity follows the password maintenance state; it starts as "Enable".
extern const BuiltInActivity kActivityW;
extern const BuiltInActivity kActivityX;

}  // namespace vk
