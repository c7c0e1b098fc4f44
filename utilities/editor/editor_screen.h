#pragma once
// Drawing the batch file editor: the whole screen, a page of lines, the page number and
// the message area.
#include <string_view>

#include "framework/runtime.h"
#include "utilities/editor/editor_buffer.h"

namespace vk::utilities {

// The screen on entry (full) or after File Delete (title row, file name field and line
// fields only; the legend and the message area stay).
enum class EditorDraw { kFull, kFieldsOnly };
void draw_editor_screen(Runtime& rt, EditorDraw what);

// Row 1, columns 78 and 79.
void draw_page_number(Runtime& rt, int page);
// Line numbers and the 15 lines of a page.
void draw_page_lines(Runtime& rt, const EditorBuffer& b, int page);
// Line n of the buffer on its row of the page (nothing when it lies on another page).
void draw_line(Runtime& rt, const EditorBuffer& b, int page, int n);

// A 39-character text in the message area, blinking or steady.
void show_editor_text(Runtime& rt, std::string_view text39, bool blink);
// Message n of the program's table as the editor shows it.
void show_editor_message(Runtime& rt, int n, bool blink);
// "Message Line", steady: the area holds no message.
void clear_editor_message(Runtime& rt);

}  // namespace vk::utilities
