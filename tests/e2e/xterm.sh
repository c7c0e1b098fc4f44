#!/usr/bin/env bash
# The programs in a real xterm (Debian's, under Xvfb, keys typed through xdotool):
# - an 80 x 24 xterm that allows the window-size request grows to 80 x 25 for the first
#   run, stays so through the hand-over to the main menu and is 80 x 24 again at the end;
# - a stock xterm, which refuses the request, shows the notice with both sizes, and Ctrl+C
#   leaves with a line on standard error;
# - in a stock xterm (no metaSendsEscape resource) Alt+H opens the batch file editor's
#   help.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
for tool in Xvfb xterm xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "xterm: skipped, $tool is missing (the packages xvfb, xterm and xdotool)"
    exit 0
  fi
done
vk_new_machine
X_PIDS=""
vk_x_cleanup() {
  local pid
  for pid in $X_PIDS; do kill "$pid" 2>/dev/null || true; done
  vk_cleanup
}
trap vk_x_cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it on descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$VK_ROOT/display" 2>/dev/null &
X_PIDS="$!"
for i in $(seq 1 100); do [ -s "$VK_ROOT/display" ] && break; sleep 0.1; done
[ -s "$VK_ROOT/display" ] || vk_fail "Xvfb did not start"
export DISPLAY=":$(cat "$VK_ROOT/display")"

# What the xterm runs: the program in C:\VANT, then its exit status in a file; the pane's
# terminal stays open a while after, so that its size can be read.
cat >"$VK_ROOT/run" <<SCRIPT
#!/usr/bin/env bash
tty >"$VK_ROOT/tty"
cd "$VK_VANT"
env TERM=xterm VANTORIK_DRIVE_C="$VK_ROOT/C" VANTORIK_SOUND=off \
  VANTORIK_PRINTER="$VK_ROOT/LPT1.TXT" "./\$1" 2>"$VK_ROOT/stderr"
echo \$? >"$VK_ROOT/exit"
sleep 60
SCRIPT
chmod +x "$VK_ROOT/run"

XTERM_PID=""
# Starts an xterm of the given rows (80 columns) with extra resources and the program;
# the pointer is put into its window, where the keys typed go.
x_start() {
  local rows=$1 resources=$2 program=$3 id i
  rm -f "$VK_ROOT/tty" "$VK_ROOT/exit" "$VK_ROOT/stderr" "$VK_ROOT/log"
  LC_ALL=C.UTF-8 xterm -u8 -geometry "80x$rows" $resources -l -lf "$VK_ROOT/log" \
    -e "$VK_ROOT/run" "$program" &
  XTERM_PID=$!
  X_PIDS="$X_PIDS $XTERM_PID"
  for i in $(seq 1 100); do
    id=$(xdotool search --pid "$XTERM_PID" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && [ -s "$VK_ROOT/tty" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || vk_fail "no xterm window"
  xdotool mousemove --window "$id" 20 20
}
x_stop() { kill "$XTERM_PID" 2>/dev/null || true; wait "$XTERM_PID" 2>/dev/null || true; }
# Waits until the xterm has been sent the text (its output log, escape sequences and all).
x_wait_for() {
  local i
  for i in $(seq 1 100); do
    grep -qF -- "$1" "$VK_ROOT/log" 2>/dev/null && return 0
    sleep 0.1
  done
  vk_fail "the xterm was never sent: $1"
}
x_wait_exit() {
  local i
  for i in $(seq 1 100); do
    [ -s "$VK_ROOT/exit" ] && [ "$(cat "$VK_ROOT/exit")" = "$1" ] && return 0
    sleep 0.1
  done
  vk_fail "the program did not end with status $1: $(cat "$VK_ROOT/exit" 2>/dev/null)"
}
x_size() { stty -F "$(cat "$VK_ROOT/tty")" size; }
x_keys() {
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.2
  done
}

# An xterm that allows window operations grows for the first run.
x_start 24 "-xrm XTerm*allowWindowOps:true" VK5-B010.EXE
x_wait_for "Enter VANTORIK DRIVE:PATH"
[ "$(x_size)" = "25 80" ] || vk_fail "the xterm did not grow: $(x_size)"
grep -qF "needs a terminal" "$VK_ROOT/log" && vk_fail "the notice showed although the xterm grew"
xdotool type --delay 100 'C:\VANT'
x_keys Escape
x_wait_for "Main Menu"
[ "$(x_size)" = "25 80" ] || vk_fail "the hand-over to the main menu shrank the xterm"
x_keys Escape
x_wait_exit 0
[ "$(x_size)" = "24 80" ] || vk_fail "the xterm was not put back to 80 x 24: $(x_size)"
x_stop

# A stock xterm keeps its size: the notice, and Ctrl+C leaves.
x_start 24 "" VK5-B000.EXE
x_wait_for "This terminal is 80 x 24."
x_keys ctrl+c
x_wait_exit 1
grep -qF "VK5-B000.EXE: left with Ctrl+C while the terminal was smaller than 80 x 25" \
  "$VK_ROOT/stderr" || vk_fail "no line on standard error: $(cat "$VK_ROOT/stderr")"
x_stop

# Alt+H in a stock xterm of 80 x 25: the batch file editor's help.
x_start 25 "" VK5-B010.EXE
x_wait_for "Sub Menu W"
x_keys 5
x_wait_for "BATCH FILE MAINTENANCE"
x_keys alt+h
x_wait_for "Use the following example for applications that require a"
x_stop
echo "xterm: ok"
