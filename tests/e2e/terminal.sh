#!/usr/bin/env bash
# The terminal side: a terminal smaller than 80 x 25 shows a notice until it grows, keys
# with modifiers arrive, and a signal restores the terminal.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

vk_start VK5-B010.EXE 60 20
vk_wait_for "VANTORIK needs a terminal of at least 80 x 25"
tmux -L "$VK_SOCKET" resize-window -t vk -x 80 -y 25
vk_wait_for "Enter VANTORIK DRIVE:PATH"

# Home and Insert put a character in before the text; End and Backspace erase it all.
vk_type 'C:\VAN'
vk_keys Home Insert
vk_type 'x'
vk_wait_for "XC:\\VAN"
vk_keys Insert End BSpace BSpace BSpace BSpace BSpace BSpace BSpace
vk_type 'C:\VANT'
vk_keys Escape
vk_wait_for "Main Menu"

# A terminating signal gives the terminal back.
pid=$(pgrep -f -n "$VK_VANT/VK5-B000.EXE" || true)
[ -n "$pid" ] || vk_fail "no running main menu program"
kill -TERM "$pid"
vk_wait_for "EXIT="
[ "$(tmux -L "$VK_SOCKET" display -p -t vk '#{alternate_on}')" = 0 ] ||
  vk_fail "a signal left the terminal in the program's screen"
echo "terminal: ok"
