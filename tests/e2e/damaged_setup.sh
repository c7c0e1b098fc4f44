#!/usr/bin/env bash
# A short setup file stops each program with a message naming the file, the line and the
# error; the terminal is restored and the file is left as it was.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

printf '"MY SHELL"\r\n"Word"\r\n"N"\r\n' > "$VK_VANT/VK5-S001"
before=$(sha256sum < "$VK_VANT/VK5-S001")
for program in VK5-B010.EXE VK5-B002.EXE VK5-B006.EXE VK5-B000.EXE; do
  vk_start "$program"
  vk_wait_for "EXIT=1"
  vk_screen | grep -qF "$program: Input past end of file in VK5-S001, line 4" ||
    vk_fail "$program did not name the error, the file and the line"
  [ "$(tmux -L "$VK_SOCKET" display -p -t vk '#{alternate_on}')" = 0 ] ||
    vk_fail "$program left the terminal in its screen"
  tmux -L "$VK_SOCKET" kill-server
  [ "$(sha256sum < "$VK_VANT/VK5-S001")" = "$before" ] || vk_fail "$program changed VK5-S001"
done
echo "damaged setup: ok"
