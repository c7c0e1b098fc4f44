#include "framework/host_main.h"
#include "mainmenu/main_menu.h"

int main() {
    return vk::host_main("VK5-B000.EXE", vk::run_main_menu);
}
