#!/usr/bin/env bash
# Every program starts in a real terminal and draws its menu frame: the first run
# writes the setup, the main menu starts the utilities, which start the options and the
# activity log program, and each hands back with ESC or F8; leaving the shell restores
# the terminal.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

vk_first_run
[ -f "$VK_VANT/VK5-S001" ] || vk_fail "the first run wrote no VK5-S001"
[ "$(stat -c %a "$VK_VANT/VK5-S001")" = 600 ] || vk_fail "VK5-S001 is not owner-only"
vk_expect_row 1 "$(printf '%33s%s%34s' '' 'VANTORIK NAME' '')"
vk_expect_row 2 "▌$(printf '%78s' '')▐"
vk_row 25 | grep -qF "         VANTORIK (TM)         Enter Activity Code" || vk_fail "status line"

vk_keys w
vk_wait_for "Sub Menu W"
vk_expect_row 1 "$(printf '%36s%s%35s' '' 'UTILITIES' '')"
vk_row 5 | grep -qF "  1  Configuration" || vk_fail "utilities item 1"
vk_row 9 | grep -qF " Password Maintenance Disabled " || vk_fail "password status line"

vk_keys 2
vk_wait_for "Screen 01"
vk_expect_row 1 "$(printf '%37s%s%36s' '' 'OPTIONS' '')"
vk_keys F8
vk_wait_for "Sub Menu W"

vk_keys 6
vk_wait_for "ACTIVITY LOG MAINTENANCE/REPORTS"
vk_row 5 | grep -qF "Matching Word (Account, Project, User, Etc. )" || vk_fail "match mode text"
vk_row 19 | grep -qF "F08 Exit to Utilities Menu" || vk_fail "F08 legend"
vk_keys Escape
vk_wait_for "Main Menu"

vk_keys Escape
vk_wait_for "EXIT=0"
[ "$(tmux -L "$VK_SOCKET" display -p -t vk '#{alternate_on}')" = 0 ] ||
  vk_fail "the terminal was left in the program's screen"
echo "frames: ok"
