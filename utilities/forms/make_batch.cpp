#include "utilities/forms/make_batch.h"

#include "framework/chain.h"
#include "framework/screen.h"
#include "framework/yes_no.h"
#include "utilities/batch_files.h"
#include "utilities/message_area.h"
#include "utilities/tables.h"

namespace vk::utilities {

namespace {

void refuse(DefinitionForm& df) {
    show_form_message(df.st, 8, true);
    error_tone(df.st.rt);
}

// The overwrite question; true for "Y", false for "N" or Esc.
bool overwrite_confirmed(DefinitionForm& df) {
    return ask_yes_no(df.st.rt, kFormMessageWindow, message(7), AnswerWait::kAtCursor);
}

}  // namespace

void make_batch_file(DefinitionForm& df) {
    // W and X are built in; without a chosen activity, or a sub menu without a chosen sub
    // activity, the name would hold a blank.
    const char main = df.main_code.empty() ? ' ' : df.main_code[0];
    const char sub = df.sub_code.empty() ? ' ' : df.sub_code[0];
    if (main < 'A' || main > 'V' || sub < '0' || sub > '8') return refuse(df);

    UtilitiesState& st = df.st;
    ++st.screen_holds;
    const std::string name = batch_file_name(main, sub);
    bool write = true;
    if (file_exists(st.rt.machine.disk, name)) write = overwrite_confirmed(df);
    if (write) {
        show_form_message(st, 6, true);
        const auto text =
            generated_batch_text(field_ref(df, field::kDrivePath), field_ref(df, field::kCommand),
                                 st.setup.program_path_bare);
        if (!text) {
            --st.screen_holds;
            return refuse(df);
        }
        try {
            write_batch_file(st.rt.machine.disk, st.setup, st.main_on_alternate, name, *text);
        } catch (...) {
            --st.screen_holds;
            throw;
        }
    }
    pause_seconds(st.rt, 0.3);
    clear_form_message(st);
    --st.screen_holds;
}

}  // namespace vk::utilities
