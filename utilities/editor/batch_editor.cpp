#include "utilities/editor/batch_editor.h"

#include "framework/form.h"
#include "framework/menu.h"
#include "framework/printer.h"
#include "framework/report.h"
#include "framework/screen.h"
#include "framework/yes_no.h"
#include "utilities/editor/batch_help.h"
#include "utilities/editor/editor_files.h"
#include "utilities/editor/editor_screen.h"
#include "utilities/editor/editor_tables.h"
#include "utilities/form_exit.h"
#include "utilities/forms/config_form.h"
#include "utilities/tables.h"

namespace vk::utilities {

namespace {

constexpr int kNameField = 14;
constexpr int kTopLineField = 15;
constexpr int kBottomLineField = 29;
constexpr int kTopLineRow = 5;
constexpr int kBottomLineRow = 19;
constexpr int kLineCol = 5;

// Why a page is shown, which decides where the cursor goes.
enum class PageCause {
    kPgUp,      // last line of the page, column 5
    kPgDn,      // first line, column 5
    kLineUp,    // a line moved up off the top row: last line, same column
    kLineDown,  // a line moved down off the bottom row: first line, same column
    kDown,      // Down on the bottom row: first line, same column
    kEnter,     // Enter on the bottom row: first line, column 5
    kLoad,      // a loaded file: the caller places the cursor
};

class BatchEditor final : public FormHooks {
  public:
    BatchEditor(UtilitiesState& st, EditorBuffer& buffer) : st_(st), rt_(st.rt), b_(buffer) {}

    std::string& value(int field) override {
        if (field == kNameField) return b_.file_name;
        return b_.line(line_of(field));
    }

    // A line is a command and its arguments, which a host program reads letter for
    // letter: it stands as typed. The file name is a DOS name and takes capitals.
    bool upper_case(int field) override { return field == kNameField; }

    bool accept_char(Form& form, int, int, char ch) override {
        free_text_type(form, ch);
        return true;
    }

    KeyResult form_key(Form& form) override {
        using E = BatchEditor;
        static constexpr KeyBinding<E> kKeys[] = {
            {Key::character(ascii::kEsc), &E::leave},
            {Key::character(ascii::kEnter), &E::enter_key},
            {Key::extended(scan::kDown), &E::down_key},
            {Key::extended(scan::kUp), &E::previous_line},
            {Key::extended(scan::kF2), &E::file_load},
            {Key::extended(scan::kF3), &E::file_save},
            {Key::extended(scan::kF4), &E::file_delete},
            {Key::extended(scan::kAltI), &E::line_insert},
            {Key::extended(scan::kAltD), &E::line_delete},
            {Key::extended(scan::kCtrlPgUp), &E::line_move_up},
            {Key::extended(scan::kCtrlPgDn), &E::line_move_down},
            {Key::extended(scan::kPgUp), &E::page_up},
            {Key::extended(scan::kPgDn), &E::page_down},
            {Key::extended(scan::kCtrlHome), &E::to_name},
            {Key::extended(scan::kAltP), &E::file_print},
            {Key::extended(scan::kAltF), &E::paper_form_feed},
            {Key::extended(scan::kAltL), &E::paper_line_feed},
            {Key::extended(scan::kAltH), &E::help},
        };
        return dispatch_key(kKeys, *this, form);
    }

    // Every extended key but Ins, and Enter, end insert mode before they act; that, an
    // edit or a change of insert mode clears a message of an earlier operation.
    MessageRestore message_restore() const override {
        return MessageRestore::kAfterEditOrInsertEnd;
    }
    void restore_message(Form&) override { clear_editor_message(rt_); }

  private:
    int line_of(int field) const { return kPageLines * (page_ - 1) + field - kNameField; }
    static bool on_line(const Form& form) { return form.current_field >= kTopLineField; }

    KeyResult leave(Form& form) {
        if (form.insert_mode) end_insert_mode(form);
        if (!leave_form(st_, FormKind::kBatchEditor)) return KeyResult::kAccepted;
        b_.clear();
        return KeyResult::kLeave;
    }

    KeyResult enter_key(Form& form) { return next_line(form, true); }
    KeyResult down_key(Form& form) { return next_line(form, false); }

    KeyResult page_up(Form& form) {
        show_page(form, page_ - 1, PageCause::kPgUp);
        return KeyResult::kAccepted;
    }

    KeyResult page_down(Form& form) {
        show_page(form, page_ + 1, PageCause::kPgDn);
        return KeyResult::kAccepted;
    }

    KeyResult to_name(Form& form) {
        form.go_to_field(kNameField);
        click(rt_);
        return KeyResult::kAccepted;
    }

    KeyResult paper_form_feed(Form&) {
        PrintState ps;
        form_feed(rt_, ps);
        end_print_job(rt_, ps);
        return ps.printer_failed ? KeyResult::kRefused : KeyResult::kAccepted;
    }

    KeyResult paper_line_feed(Form&) {
        PrintState ps;
        feed_lines(rt_, ps, st_.setup.line_feed_count);
        end_print_job(rt_, ps);
        return ps.printer_failed ? KeyResult::kRefused : KeyResult::kAccepted;
    }

    KeyResult help(Form&) {
        run_batch_help(st_);
        return KeyResult::kAccepted;
    }

    KeyResult previous_line(Form& form) {
        if (form.current_field == kNameField) return KeyResult::kRefused;
        if (form.current_field == kTopLineField) {
            form.go_to_field(kNameField);  // the top line never turns the page back
        } else {
            --form.current_field;
            --form.row;
        }
        click(rt_);
        return KeyResult::kAccepted;
    }

    KeyResult next_line(Form& form, bool by_enter) {
        if (form.current_field == kBottomLineField) {
            show_page(form, page_ + 1, by_enter ? PageCause::kEnter : PageCause::kDown);
            return KeyResult::kAccepted;
        }
        form.current_field =
            form.current_field == kNameField ? kTopLineField : form.current_field + 1;
        form.row = form.current_field - 10;
        if (by_enter) form.cursor_col = kLineCol;
        click(rt_);
        return KeyResult::kAccepted;
    }

    // Shown with the prompt tone, which the key loop does not sound again.
    KeyResult end_of_file() {
        show_editor_text(rt_, kEndOfFile, true);
        prompt_tone(rt_);
        return KeyResult::kAccepted;
    }

    void show_page(Form& form, int page, PageCause cause) {
        if (page < 1 || page > kEditorPages) {
            end_of_file();
            return;
        }
        page_ = page;
        draw_page_number(rt_, page_);
        draw_page_lines(rt_, b_, page_);
        clear_editor_message(rt_);
        switch (cause) {
            case PageCause::kPgUp:
            case PageCause::kLineUp:
                form.current_field = kBottomLineField;
                break;
            case PageCause::kPgDn:
            case PageCause::kLineDown:
            case PageCause::kDown:
            case PageCause::kEnter:
                form.current_field = kTopLineField;
                break;
            case PageCause::kLoad:
                break;
        }
        form.row = form.current_field == kNameField ? 3 : form.current_field - 10;
        click(rt_);
        if (cause == PageCause::kPgUp || cause == PageCause::kPgDn || cause == PageCause::kEnter) {
            form.cursor_col = kLineCol;
        }
    }

    void redraw_to_page_end(int n) {
        for (int k = n; k <= kPageLines * page_; ++k) draw_line(rt_, b_, page_, k);
    }

    // Alt I, Alt D, Ctrl PgUp and Ctrl PgDn act on a line; on the name the field editor
    // refuses them.
    KeyResult line_insert(Form& form) {
        if (!on_line(form)) return KeyResult::kToEditor;
        const int n = line_of(form.current_field);
        if (!insert_line(b_, n)) {
            prompt_tone(rt_);  // the last line holds text that would be lost
            return KeyResult::kAccepted;
        }
        redraw_to_page_end(n);
        form.cursor_col = kLineCol;
        click(rt_);
        return KeyResult::kAccepted;
    }

    KeyResult line_delete(Form& form) {
        if (!on_line(form)) return KeyResult::kToEditor;
        const int n = line_of(form.current_field);
        delete_line(b_, n);
        redraw_to_page_end(n);
        form.cursor_col = kLineCol;
        click(rt_);
        return KeyResult::kAccepted;
    }

    KeyResult line_move_up(Form& form) {
        if (!on_line(form)) return KeyResult::kToEditor;
        const int n = line_of(form.current_field);
        if (n == 1) return end_of_file();
        exchange_lines(b_, n - 1);
        draw_line(rt_, b_, page_, n);
        if (form.row == kTopLineRow) {
            show_page(form, page_ - 1, PageCause::kLineUp);
            return KeyResult::kAccepted;
        }
        draw_line(rt_, b_, page_, n - 1);
        clear_editor_message(rt_);
        --form.current_field;
        --form.row;
        click(rt_);
        return KeyResult::kAccepted;
    }

    KeyResult line_move_down(Form& form) {
        if (!on_line(form)) return KeyResult::kToEditor;
        const int n = line_of(form.current_field);
        if (n == kEditorLines) return end_of_file();
        exchange_lines(b_, n);
        draw_line(rt_, b_, page_, n);
        if (form.row == kBottomLineRow) {
            show_page(form, page_ + 1, PageCause::kLineDown);
            return KeyResult::kAccepted;
        }
        draw_line(rt_, b_, page_, n + 1);
        clear_editor_message(rt_);
        ++form.current_field;
        ++form.row;
        click(rt_);
        return KeyResult::kAccepted;
    }

    KeyResult name_error() {
        show_editor_message(rt_, 1, true);
        error_tone(rt_);
        return KeyResult::kAccepted;
    }

    KeyResult file_load(Form& form) {
        show_editor_message(rt_, 3, true);
        EditorLines lines;
        switch (load_batch_file(rt_.machine.disk, b_.file_name, lines)) {
            case FileOutcome::kNameError:
                return name_error();
            case FileOutcome::kTooLarge:
                show_editor_text(rt_, centred(kFileTooLarge, kEditorMessageWidth), true);
                error_tone(rt_);
                return KeyResult::kAccepted;
            case FileOutcome::kDone:
                break;
        }
        b_.lines = lines;
        buffer_file_ = file_of(rt_.machine.disk, b_.file_name);
        pause_seconds(rt_, 0.3);
        show_page(form, 1, PageCause::kLoad);
        form.go_to_field(kTopLineField);
        clear_editor_message(rt_);
        return KeyResult::kAccepted;
    }

    // The editor's questions stand in its message window, the cursor hidden.
    bool answered_yes(int first, std::string_view question52) {
        const MessageWindow window{kEditorMessageRow, kEditorMessageCol, first,
                                   kEditorMessageWidth};
        return ask_yes_no(rt_, window, question52, AnswerWait::kMenuKey);
    }

    KeyResult file_save(Form&) {
        DosFs& disk = rt_.machine.disk;
        // A file the buffer did not come from (one that could not be loaded, or one never
        // loaded at all) is replaced only when the user says so.
        if (replaces_another_file(disk, b_.file_name, buffer_file_) &&
            !answered_yes(8, message(7))) {
            clear_editor_message(rt_);
            return KeyResult::kAccepted;
        }
        show_editor_message(rt_, 4, true);
        if (save_batch_file(disk, st_.setup, st_.main_on_alternate, b_.file_name, b_) !=
            FileOutcome::kDone) {
            return name_error();
        }
        buffer_file_ = file_of(disk, b_.file_name);
        pause_seconds(rt_, 0.3);
        clear_editor_message(rt_);
        return KeyResult::kAccepted;
    }

    KeyResult file_delete(Form& form) {
        if (!answered_yes(7, message_text(kAreYouSure))) {
            clear_editor_message(rt_);
            return KeyResult::kAccepted;
        }
        show_editor_message(rt_, 5, true);
        if (delete_batch_file(rt_.machine.disk, st_.setup, st_.main_on_alternate, b_.file_name) !=
            FileOutcome::kDone) {
            return name_error();
        }
        b_.clear();
        buffer_file_.reset();
        draw_editor_screen(rt_, EditorDraw::kFieldsOnly);
        page_ = 1;
        form.go_to_field(kNameField);
        rt_.console.locate(form.row, form.cursor_col);
        rt_.console.show_cursor(true);
        pause_seconds(rt_, 0.3);
        clear_editor_message(rt_);
        return KeyResult::kAccepted;
    }

    KeyResult file_print(Form& form) {
        TextScreen& screen = rt_.machine.screen;
        ++st_.screen_holds;  // the saved screen must not be overwritten by the blanker
        save_screen(rt_, 1, 1, kScreenRows, kScreenCols);
        const int fg = rt_.console.fg();
        const int bg = rt_.console.bg();
        PrintState ps;
        KeyResult result = KeyResult::kAccepted;
        prepare_printer(rt_, ps, kTitles[4], PrepareStyle::kUtilities, st_.setup.line_feed_count);
        if (ps.print_cancelled) {
            ps.print_cancelled = false;
        } else {
            Report report(rt_, ps);
            for (int n = 1; n <= kEditorLines; ++n) {
                if (!line_empty(b_.line(n))) report_line(report, "  " + b_.line(n));
            }
            end_page(report);
            end_print_job(rt_, ps);
            if (ps.printer_failed) result = KeyResult::kRefused;
        }
        restore_screen(rt_, 1, 1, kScreenRows, kScreenCols);
        rt_.console.color(fg, bg);
        screen.set_cursor(form.row, form.cursor_col);
        screen.show_cursor(false);
        --st_.screen_holds;
        return result;
    }

    UtilitiesState& st_;
    Runtime& rt_;
    EditorBuffer& b_;
    int page_ = 1;
    // The file the buffer's lines came from (loaded, or saved last); none at first.
    std::optional<std::filesystem::path> buffer_file_;
};

// The program's field table holds field 15 for all the line fields: field f stands on row
// f - 10 in the column and width of field 15.
const FieldTable& editor_fields() {
    static const FieldTable table = [] {
        const FieldTable& shared = utilities_fields();
        std::vector<FieldPos> fields;
        for (int f = 1; f <= kNameField; ++f) fields.push_back(shared[f]);
        const FieldPos line = shared[kTopLineField];
        for (int f = kTopLineField; f <= kBottomLineField; ++f) {
            fields.push_back({f - 10, line.col, line.width});
        }
        return FieldTable(std::move(fields));
    }();
    return table;
}

}  // namespace

void run_batch_editor(UtilitiesState& st) {
    EditorBuffer& buffer = st.editor;
    buffer.clear();
    draw_editor_screen(st.rt, EditorDraw::kFull);
    BatchEditor hooks(st, buffer);
    Form form(st.rt, editor_fields(), hooks, kNameField, kBottomLineField);
    form.current_field = kNameField;
    run_form(form);
}

}  // namespace vk::utilities
