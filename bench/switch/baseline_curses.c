/* The baseline of the benchmarks: a minimal curses program in C. It takes the terminal,
 * draws one full 80 x 25 frame whose last row reads like the programs' status line, and
 * waits for a key. With VK_BASELINE_NEXT set, the key starts that program in its place (no
 * arguments, the same environment), as the programs start each other; without it, each
 * key is shown in a field on row 21 from column 46, as a form shows what is typed, until
 * Esc ends the program. */
#include <curses.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kFieldRow = 20, kFieldCol = 45, kFieldWidth = 14 };

int main(void) {
    char row[81];
    const char* next = getenv("VK_BASELINE_NEXT");
    int key;
    int typed = 0;
    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    memset(row, '.', 80);
    row[80] = '\0';
    for (int r = 0; r < 24; ++r) mvaddstr(r, 0, row);
    mvaddstr(24, 0, "         VANTORIK (TM)         Enter Activity Code        ");
    move(kFieldRow, kFieldCol);
    refresh();
    while ((key = getch()) != 27 && key != ERR) {
        if (next != NULL) {
            endwin();
            execl(next, next, (char*)NULL);
            return 1;
        }
        mvaddch(kFieldRow, kFieldCol + typed, (chtype)key);
        if (typed < kFieldWidth - 1) ++typed;
        move(kFieldRow, kFieldCol + typed);
        refresh();
    }
    endwin();
    return 0;
}
