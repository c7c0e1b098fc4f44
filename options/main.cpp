/*
 * Starts the options program through the framework's shared host entry.
 */
#include "framework/host_main.h"
#include "options/program.h"

int main(int argc, char** argv) {
    return vk::host_main("VK5-B002.EXE", argc, argv, vk::options::run_options);
}
