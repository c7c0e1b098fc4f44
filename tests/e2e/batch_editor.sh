#!/usr/bin/env bash
# Batch file maintenance in a real terminal: item 5 of the utilities menu loads the
# A0.BAT that item 4 generated, a line "pause" is inserted before the command, the file is
# saved and holds eight lines, each as it was typed; Alt+H shows the help and gives the editor back.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

vk_first_run
vk_keys w
vk_wait_for "Sub Menu W"

# Activity A runs C:\WP\wp; F1 of the activity definition writes its A0.BAT.
vk_define_writer_activity
generated=$(printf 'C:\r\nCD\\WP\r\nwp\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n' | od -c)
for i in $(seq 1 50); do
  [ -f "$VK_VANT/A0.BAT" ] && [ "$(od -c <"$VK_VANT/A0.BAT")" = "$generated" ] && break
  sleep 0.1
done
[ "$(od -c <"$VK_VANT/A0.BAT")" = "$generated" ] || vk_fail "A0.BAT was not generated"
vk_keys Escape
vk_wait_for "Sub Menu W"

vk_keys 5
vk_wait_for "BATCH FILE MAINTENANCE"
vk_row 3 | grep -qF " DRIVE:PATH\\FILENAME.EXT =" || vk_fail "file name label"
vk_type 'a0.bat'
vk_keys F2
vk_wait_for " 02 CD\\WP"
vk_row 11 | grep -qF " 07 VANT" || vk_fail "line 7 after the load"

vk_keys Down Down M-i
vk_wait_for " 04 wp"
vk_type 'pause'
vk_wait_for " 03 pause"
vk_keys F3
expected=$(printf 'C:\r\nCD\\WP\r\npause\r\nwp\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n' | od -c)
for i in $(seq 1 50); do
  [ "$(od -c <"$VK_VANT/A0.BAT")" = "$expected" ] && break
  sleep 0.1
done
[ "$(od -c <"$VK_VANT/A0.BAT")" = "$expected" ] || vk_fail "A0.BAT is not the eight lines: $(cat -A "$VK_VANT/A0.BAT")"
[ "$(wc -l <"$VK_VANT/A0.BAT")" = 8 ] || vk_fail "A0.BAT does not hold eight lines"
vk_wait_for "Message Line"

vk_keys M-h
vk_wait_for "Use the following example for applications that require a"
vk_keys PageDown
vk_wait_for "CALL FILE    Executes BATCH FILE within Batch File."
vk_keys Escape
vk_wait_for " 03 pause"
vk_screen | grep -qF "CALL FILE" && vk_fail "the help stayed on the screen"

vk_keys Escape
vk_wait_for "Sub Menu W"
echo "batch editor: ok"
