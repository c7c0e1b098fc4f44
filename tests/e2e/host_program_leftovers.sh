#!/usr/bin/env bash
# A host program that ends in the middle of a device control string leaves the terminal
# reading all that follows as part of the string: the batch's own lines after it, and the
# main menu when the batch ends, are seen all the same.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine
mkdir -p "$VK_ROOT/C/WORK"
printf '@ECHO OFF\r\nprintf \\033P\r\nECHO after-the-string\r\nPAUSE\r\n' >"$VK_ROOT/C/WORK/OPEN.BAT"

vk_first_run
vk_keys w
vk_wait_for "Sub Menu W"
vk_keys 4 a Enter
vk_type 'Open String'
vk_keys Enter n Enter Enter
vk_type 'c:\work'
vk_keys Enter
vk_type 'open'
vk_keys F1
for i in $(seq 1 50); do [ -f "$VK_VANT/A0.BAT" ] && break; sleep 0.1; done
vk_keys Escape
vk_wait_for "Sub Menu W"
vk_keys Escape
vk_wait_for "Main Menu"

vk_keys a
vk_wait_for "Strike a key when ready"
vk_screen | grep -qx "after-the-string" || vk_fail "the batch's line after the program was not seen"
vk_keys Space
vk_wait_for "Main Menu"
vk_row 5 | grep -qF " A  Open String" || vk_fail "the menu is not drawn whole: $(vk_screen)"
# The menu's keys act on a menu that is seen.
vk_keys w
vk_wait_for "Sub Menu W"
vk_keys Escape
vk_wait_for "Main Menu"
vk_keys Escape
vk_wait_for "EXIT=0"
echo "host program leftovers: ok"
