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

# A whole file whose first option is a lone double quote while it holds the owner's name:
# no first run may write over it.
rm "$VK_VANT/VK5-S001"
vk_first_run
tmux -L "$VK_SOCKET" kill-server
awk 'NR == 1 { printf "\"MY SHELL\"\r\n"; next } NR == 619 { printf "\"\r\n"; next } { print }' \
  "$VK_VANT/VK5-S001" > "$VK_ROOT/damaged" && mv "$VK_ROOT/damaged" "$VK_VANT/VK5-S001"
before=$(sha256sum < "$VK_VANT/VK5-S001")
vk_start VK5-B010.EXE
vk_wait_for "EXIT=1"
vk_screen | grep -qF "VK5-B010.EXE: Invalid data in VK5-S001, line 619" ||
  vk_fail "the damaged file was not named"
tmux -L "$VK_SOCKET" kill-server
[ "$(sha256sum < "$VK_VANT/VK5-S001")" = "$before" ] || vk_fail "the damaged file was changed"
echo "damaged setup: ok"
