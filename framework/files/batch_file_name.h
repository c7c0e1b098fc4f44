#pragma once
// The name of the batch file that runs an activity, the same for the utilities that
// write it and the main menu that runs it.
#include <string>

namespace vk {

// Main code, sub code and ".BAT": "A0.BAT" for main code A and sub code 0.
std::string batch_file_name(char main_code, char sub_code);

}  // namespace vk
