// The baseline of the switch benchmark: a minimal ncurses program. It takes the terminal,
// draws one 80 x 25 frame whose last row reads like the shell's status line, and waits for
// a key; with VK_BASELINE_NEXT set, the key starts that program in its place (no
// arguments, the same environment), as the shell's programs start each other.
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    const std::string row(80, '.');
    for (int r = 0; r < 24; ++r) mvaddstr(r, 0, row.c_str());
    mvaddstr(24, 0, "         VANTORIK (TM)         Enter Activity Code        ");
    refresh();
    const int key = getch();
    endwin();
    const char* next = std::getenv("VK_BASELINE_NEXT");
    if (next != nullptr && key != 27) execl(next, next, static_cast<char*>(nullptr));
    return 0;
}
