#include "framework/host_main.h"
#include "options/options_program.h"

int main() {
    return vk::host_main("VK5-B002.EXE", vk::run_options);
}
