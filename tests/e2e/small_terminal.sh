#!/usr/bin/env bash
# A terminal that stays smaller than 80 x 25 (tmux does not take the window-size request):
# the notice names its size and the size needed, and Ctrl+C there ends the program with
# the terminal given back, a line on standard error, exit status 1 and every file as it
# was. A program started in a locale that is not UTF-8 says so and stops, the terminal
# untouched.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

files_now() { (cd "$VK_ROOT" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

vk_first_run
vk_keys Escape
vk_wait_for "EXIT=0"

# The utilities program in 79 x 24, with a change typed into the configuration form
# before the terminal became small: Ctrl+C at the notice saves nothing.
vk_start VK5-B010.EXE
vk_wait_for "Sub Menu W"
before=$(files_now)  # as the program's start left them
vk_keys 1
vk_wait_for "System Password"
vk_keys End
vk_type 'X'
vk_tmux resize-window -t vk -x 79 -y 24
vk_wait_for "VANTORIK needs a terminal of at least 80 x 25"
vk_wait_for "This terminal is 79 x 24."
vk_wait_for "Make it larger, or leave with Ctrl+C."
vk_keys Escape F10 C-z 'C-\'
sleep 0.3
vk_screen | grep -qF "EXIT=" && vk_fail "a key other than Ctrl+C ended the program at the notice"
vk_keys C-c
vk_wait_for "EXIT=1"
vk_screen | grep -qF "VK5-B010.EXE: left with Ctrl+C while the terminal was smaller than 80 x 25" ||
  vk_fail "no line on standard error"
vk_expect_terminal_back "Ctrl+C at the notice"
[ "$(files_now)" = "$before" ] || vk_fail "files changed: $(diff <(echo "$before") <(files_now))"

# Started small: the same notice at once.
vk_start VK5-B000.EXE 79 24
vk_wait_for "This terminal is 79 x 24."
vk_keys C-c
vk_wait_for "EXIT=1"
vk_expect_terminal_back "Ctrl+C at the first notice"
[ "$(files_now)" = "$before" ] || vk_fail "files changed: $(diff <(echo "$before") <(files_now))"

# A locale that is not UTF-8: one line naming it, nothing drawn.
VK_ENV="LC_ALL=C" vk_start VK5-B000.EXE
vk_wait_for "EXIT=1"
vk_screen | grep -qF 'VK5-B000.EXE: the locale "C" (character set ANSI_X3.4-1968) is not UTF-8' ||
  vk_fail "no line naming the locale"
vk_screen | grep -qF "export LC_ALL=C.UTF-8" || vk_fail "the line does not say how to set one"
vk_expect_terminal_back "the C locale"
[ "$(files_now)" = "$before" ] || vk_fail "files changed in the C locale"
echo "small terminal: ok"
