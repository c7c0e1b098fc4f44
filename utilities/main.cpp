/*
 * Hands run_utilities to the shared host and returns its result.
 */
#include "framework/host_main.h"
#include "utilities/program.h"

int main(int argc, char** argv) {
    return vk::host_main("VK5-B010.EXE", argc, argv, vk::utilities::run_utilities);
}
