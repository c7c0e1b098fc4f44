#include "activitylog/program.h"
#include "framework/host_main.h"

int main() {
    return vk::host_main("VK5-B006.EXE", vk::activitylog::run_activity_log);
}
