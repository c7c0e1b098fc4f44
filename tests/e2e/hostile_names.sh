#!/usr/bin/env bash
# Names from a setup file reach the host terminal in an error message only as the PC shows
# them: control bytes as their glyphs, never raw, and a huge name cut short with "...".
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine
vk_first_run
tmux -L "$VK_SOCKET" kill-server

good="$VK_ROOT/VK5-S001.good"
cp "$VK_VANT/VK5-S001" "$good"

# Line 643 with the given program path in place of the shell's.
with_program_path() {
  local path=$1
  head -n 642 "$good" > "$VK_VANT/VK5-S001"
  printf '"%s","C:\\VANT","",""\r\n' "$path" >> "$VK_VANT/VK5-S001"
}

# The options program leaves with F8 for the utilities program, named from the path.
with_program_path $'C:\\VANT\\\x01\x1b]0;PWNED\x07\x1b[31m\\'
vk_start VK5-B002.EXE
vk_wait_for "OPTIONS"
vk_keys F8
vk_wait_for "EXIT=1"
vk_screen | grep -qF 'VK5-B002.EXE: Path not found in C:\VANT\☺←]0;PWNED•←[31m\VK5-B010.EXE' ||
  vk_fail "the name was not shown in PC characters"
title=$(tmux -L "$VK_SOCKET" display -p -t vk '#{pane_title}')
[ "${title#*PWNED}" = "$title" ] || vk_fail "the file's bytes set the terminal's title"
tmux -L "$VK_SOCKET" kill-server

with_program_path "C:\\$(head -c 1000000 /dev/zero | tr '\0' 'A')\\"
vk_start VK5-B002.EXE
vk_wait_for "OPTIONS"
vk_keys F8
vk_wait_for "EXIT=1"
vk_screen | grep -qF 'VK5-B002.EXE: Path not found in C:\AAAAAAAA' || vk_fail "no message"
vk_screen | grep -qF 'AAA...' || vk_fail "the long name was not cut"
[ "$(vk_screen | grep -c A)" -le 3 ] || vk_fail "the long name filled the screen"
echo "hostile names: ok"
