#include "framework/host_main.h"
#include "utilities/program.h"

int main() {
    return vk::host_main("VK5-B010.EXE", vk::utilities::run_utilities);
}
