/*
 * Hands run_activity_log to host_main with the program's name and command line.
 */
#include "activitylog/program.h"
#include "framework/host_main.h"

int main(int argc, char** argv) {
    return vk::host_main("VK5-B006.EXE", argc, argv, vk::activitylog::run_activity_log);
}
