#include "framework/host_main.h"
#include "mainmenu/program.h"

int main() {
    return vk::host_main("VK5-B000.EXE", vk::mainmenu::run_main_menu);
}
