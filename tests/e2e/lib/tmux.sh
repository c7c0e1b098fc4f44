# Helpers for the end-to-end tests: a machine in a temporary folder and a tmux pane of
# 80 x 25 in which the real programs run. Source it with the folder of the programs set
# in BIN_DIR.
set -euo pipefail

vk_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${VK_SOCKET:-}" ]; then
    echo "--- screen ---" >&2
    tmux -L "$VK_SOCKET" capture-pane -p -t vk 2>/dev/null >&2 || true
  fi
  exit 1
}

vk_cleanup() {
  local socket
  for socket in ${VK_SOCKETS:-} ${VK_SOCKET:-}; do
    tmux -L "$socket" kill-server 2>/dev/null || true
  done
  if [ -n "${VK_ROOT:-}" ]; then rm -rf "$VK_ROOT"; fi
}

# A fresh machine: drive C with the four programs and their device modules in C:\VANT and
# nothing else.
vk_new_machine() {
  VK_ROOT=$(mktemp -d /tmp/vk-e2e.XXXXXX)
  VK_SOCKET="vk-e2e-$$-$RANDOM"
  trap vk_cleanup EXIT
  mkdir -p "$VK_ROOT/C/VANT"
  for exe in VK5-B000.EXE VK5-B002.EXE VK5-B006.EXE VK5-B010.EXE; do
    [ -x "$BIN_DIR/$exe" ] || vk_fail "$BIN_DIR/$exe was not built"
    cp "$BIN_DIR/$exe" "$VK_ROOT/C/VANT/"
  done
  for module in vk_pdf_printer.so vk_audio_speaker.so; do
    [ -f "$BIN_DIR/$module" ] || vk_fail "$BIN_DIR/$module was not built"
    cp "$BIN_DIR/$module" "$VK_ROOT/C/VANT/"
  done
  VK_VANT="$VK_ROOT/C/VANT"
}

# Starts a program of C:\VANT in a pane of the given size (80 x 25 unless told); when the
# program ends the pane shows "EXIT=<status>". VK_PRINTER and VK_SOUND, when set, are the
# machine's printer and sound (a file in the machine's folder and off unless told); VK_ENV
# adds NAME=VALUE settings. The machine's folder (failed print jobs) is VK_ROOT.
vk_start() {
  local program=$1 cols=${2:-80} rows=${3:-25} try
  # Every start gets a server of its own: one just killed on the same socket may still be
  # going away, and a new session would land on it and vanish with it.
  VK_SOCKET="vk-e2e-$$-$RANDOM-$RANDOM"
  VK_SOCKETS="${VK_SOCKETS:-} $VK_SOCKET"
  for try in 1 2 3 4 5 6 7 8 9 10; do
    tmux -L "$VK_SOCKET" -f /dev/null new-session -d -s vk -x "$cols" -y "$rows" \
      "cd '$VK_VANT' && env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
         VANTORIK_HOME='$VK_ROOT' VANTORIK_DRIVE_C='$VK_ROOT/C' VANTORIK_SOUND='${VK_SOUND:-off}' \
         VANTORIK_PRINTER='${VK_PRINTER:-$VK_ROOT/LPT1.TXT}' ${VK_ENV:-} \
         ./$program; echo EXIT=\$?; sleep 600" 2>/dev/null && return 0
    sleep 0.2
  done
  vk_fail "tmux could not start a session for $program"
}

# tmux on the test's own server.
vk_tmux() { tmux -L "$VK_SOCKET" "$@"; }

# The pane shows the shell's screen again and its terminal is out of raw mode.
vk_expect_terminal_back() {
  local what=$1 tty modes
  [ "$(vk_tmux display -p -t vk '#{alternate_on}')" = 0 ] ||
    vk_fail "$what left the terminal in the program's screen"
  tty=$(vk_tmux display -p -t vk '#{pane_tty}')
  modes=$(stty -F "$tty" -a | tr ' ' '\n')
  if printf '%s\n' "$modes" | grep -qx -e '-icanon' -e '-echo' -e '-icrnl'; then
    vk_fail "$what left the terminal in raw mode"
  fi
}

# The first page file the PDF printer wrote into the folder, waited for up to 5 seconds;
# nothing when there is none.
vk_first_pdf() {
  local folder=$1 pdf="" i
  for i in $(seq 1 50); do
    pdf=$(ls "$folder"/VANTORIK-*-1.pdf 2>/dev/null | head -1)
    [ -n "$pdf" ] && break
    sleep 0.1
  done
  printf '%s' "$pdf"
}

vk_screen() { tmux -L "$VK_SOCKET" capture-pane -p -t vk; }
vk_row() { vk_screen | sed -n "${1}p"; }

# Waits until the screen shows the text (a fixed string), up to 10 seconds.
vk_wait_for() {
  local text=$1 i
  for i in $(seq 1 100); do
    if vk_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  vk_fail "the screen never showed: $text"
}

# Sends keys as tmux names them (1, w, Escape, F8, ...), one at a time, with a pause after
# each so that a lone Esc is told apart from the start of a sequence.
vk_keys() {
  local k
  for k in "$@"; do
    tmux -L "$VK_SOCKET" send-keys -t vk "$k"
    sleep 0.15
  done
}

# Sends text literally.
vk_type() {
  tmux -L "$VK_SOCKET" send-keys -t vk -l "$1"
  sleep 0.15
}

# capture-pane drops trailing blanks, so both sides are compared without them.
vk_expect_row() {
  local row=$1 text
  text=$(printf '%s' "$2" | sed 's/ *$//')
  local got
  got=$(vk_row "$row" | sed 's/ *$//')
  [ "$got" = "$text" ] || vk_fail "row $row is '$got', not '$text'"
}

# Runs a first run of the utilities program, which writes VK5-S001 for C:\VANT and
# starts the main menu.
vk_first_run() {
  vk_start VK5-B010.EXE
  vk_wait_for "Enter VANTORIK DRIVE:PATH"
  vk_type 'C:\VANT'
  vk_keys Escape
  vk_wait_for "Main Menu"
}

# From the utilities menu: activity definition, activity A "Writer" running WP in C:\WP,
# and F1, which writes its A0.BAT.
vk_define_writer_activity() {
  vk_keys 4
  vk_wait_for "Depress Any Key to Clear Main Menu"
  vk_keys a
  vk_wait_for "Sub Menu (Y or N)"
  vk_keys Enter
  vk_type 'Writer'
  vk_keys Enter n Enter Enter
  vk_type 'c:\wp'
  vk_keys Enter
  vk_type 'wp'
  vk_keys F1
}

# In the activity definition form: activity B "Games", a sub menu whose entry 1 is Chess
# running chess in C:\GAMES, and F1, which writes its B1.BAT.
vk_define_chess_sub_activity() {
  vk_keys b
  vk_wait_for "Sub Menu (Y or N)"
  vk_keys Enter
  vk_type 'Games'
  vk_keys Enter y Enter 1 Enter
  vk_type 'Chess'
  vk_keys Enter
  vk_type 'c:\games'
  vk_keys Enter
  vk_type 'chess'
  vk_keys F1
}

# From the main menu: the utilities' item 7 prints the menu list, back at the utilities menu.
vk_print_menu_list() {
  vk_keys w
  vk_wait_for "Sub Menu W"
  vk_keys 7
  vk_wait_for "Set Printer Top of Form"
  vk_keys Enter
  vk_wait_for "Sub Menu W"
}

# From the utilities menu: item 7 with a printer that cannot be reached shows the blinking
# printer step and prints nothing; then back out of every program to EXIT=0.
vk_menu_list_on_an_offline_printer() {
  vk_keys 7
  vk_wait_for "Set Printer Top of Form"
  vk_keys Enter
  sleep 0.3
  tmux -L "$VK_SOCKET" capture-pane -e -p -t vk | sed -n 5p | grep -qF $'\e[5m' ||
    vk_fail "the preparation screen does not blink Select or Turn Printer Online"
  vk_row 5 | grep -qF "Select or Turn Printer Online" || vk_fail "row 5 lost its step"
  vk_keys Escape
  vk_wait_for "Sub Menu W"
  vk_keys Escape
  vk_wait_for "Main Menu"
  vk_keys Escape
  vk_wait_for "EXIT=0"
}
