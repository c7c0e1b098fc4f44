#include "framework/host_main.h"
#include "options/program.h"

int main() {
    return vk::host_main("VK5-B002.EXE", vk::options::run_options);
}
