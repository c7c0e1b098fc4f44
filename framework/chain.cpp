/*
 * Carries out the screen and file side of a change of program. Both forms of chain_to() end in the
 * longer one, which shows the loading line, does the last work and only then settles the file
 * name, using file_exists() when the alternate directory is optional. It starts nothing itself.
 */
#include "framework/chain.h"

#include "framework/text.h"

namespace vk {

bool file_exists(const DosFs& disk, std::string_view name) {
    try {
        return disk.find_first(name);
    } catch (const DosError&) {
        return false;  // a bad drive or path simply does not hold the file
    }
}

NextProgram chain_to(Runtime& rt, const SetupRecord& setup, std::string_view loading_text,
                     int blanks_before, int blanks_after, std::string_view file_name,
                     ProgramSource source, const std::function<void()>& last_work) {
    Console& con = rt.console;
    con.color(7, 0);
    con.cls();
    con.show_cursor(false);
    // The blanks should bring the text to the full row: "Loading Main Module" has 19 characters,
    // and 30 before and 31 after make 80.
    const std::string line =
        blanks(blanks_before) + std::string(loading_text) + blanks(blanks_after);
    con.print_at(1, 1, fit(line, kScreenCols), rt.colors.c1 + 16, rt.colors.c2);
    // Runs while the loading line is showing and before the alternate file is looked for, so a
    // file made or removed by this work counts in the choice.
    if (last_work) last_work();

    std::string name = setup.program_path + std::string(file_name);
    const std::string alternate = setup.alternate_path + std::string(file_name);
    switch (source) {
        case ProgramSource::kProgramPath:
            break;
        case ProgramSource::kAlternateWhenPresent:
            // An empty alternate path would leave the bare file name, which means the current
            // directory, so it is not tried.
            if (!setup.alternate_path.empty() && file_exists(rt.machine.disk, alternate)) {
                name = alternate;
            }
            break;
        case ProgramSource::kAlternate:
            name = alternate;
            break;
    }
    con.color(0, 0);
    con.locate(1, 1);
    rt.machine.display.present(rt.machine.screen);
    return NextProgram{name};
}

NextProgram chain_to(Runtime& rt, const SetupRecord& setup, const LoadingLine& loading,
                     std::string_view file_name, ProgramSource source,
                     const std::function<void()>& last_work) {
    return chain_to(rt, setup, loading.text, loading.blanks_before, loading.blanks_after, file_name,
                    source, last_work);
}

}  // namespace vk
