/*
 * Starts the main menu program through the framework's shared host entry.
 */
#include "framework/host_main.h"
#include "mainmenu/program.h"

int main(int argc, char** argv) {
    return vk::host_main("VK5-B000.EXE", argc, argv, vk::mainmenu::run_main_menu);
}
