#!/usr/bin/env bash
# A hand-over that fails leaves the folder as it was: the main menu started where no setup
# file and no utilities program lie names the missing program and writes nothing.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

rm "$VK_VANT/VK5-B010.EXE"
before=$(ls -A "$VK_VANT")
vk_start VK5-B000.EXE
vk_wait_for "EXIT=1"
vk_screen | grep -qF "VK5-B000.EXE: File not found in VK5-B010.EXE" ||
  vk_fail "the missing program was not named"
[ "$(tmux -L "$VK_SOCKET" display -p -t vk '#{alternate_on}')" = 0 ] ||
  vk_fail "the terminal was left in the program's screen"
[ "$(ls -A "$VK_VANT")" = "$before" ] || vk_fail "the failed start left $(ls -A "$VK_VANT")"
echo "failed start: ok"
