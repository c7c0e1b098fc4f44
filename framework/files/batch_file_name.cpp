/*
 * Joins the two codes exactly as given, unchecked, before the extension.
 */
#include "framework/files/batch_file_name.h"

namespace vk {

std::string batch_file_name(char main_code, char sub_code) {
    std::string name;
    name += main_code;
    name += sub_code;
    name += ".BAT";
    return name;
}

}  // namespace vk
