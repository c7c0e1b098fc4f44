#include "framework/host_main.h"
#include "utilities/utilities_program.h"

int main() {
    return vk::host_main("VK5-B010.EXE", vk::run_utilities);
}
