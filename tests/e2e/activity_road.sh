#!/usr/bin/env bash
# The road of one activity in a real terminal: activity A is defined (drive and path
# C:\WORK, command MARK) with the batch file A0.BAT that F1 writes for it; MARK.BAT in
# C:\WORK runs a host program that writes files. With logging and optional identification
# on, A runs from the main menu with the identification ACME, the files are written, the
# menu comes back and VKX-L002 holds A's activity line and its end line. X5 then hands
# the terminal to a login shell and takes it back when it exits.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

vk_first_run
vk_keys Escape
vk_wait_for "EXIT=0"
tmux -L "$VK_SOCKET" kill-server 2>/dev/null || true

# Activity A (lines 2 to 5 of the setup file) and options 7 "Y", 9 "1", 11 "N" (lines 625,
# 627 and 629), as the activity definition form and the options screen store them.
awk 'BEGIN { ORS = "" }
     NR == 2 { print "\"Mark Files\"\r\n"; next }
     NR == 3 { print "\"N\"\r\n"; next }
     NR == 4 { print "\"C:\\WORK\"\r\n"; next }
     NR == 5 { print "\"MARK\"\r\n"; next }
     NR == 625 { print "\"Y\"\r\n"; next }
     NR == 627 { print "\"1\"\r\n"; next }
     NR == 629 { print "\"N\"\r\n"; next }
     { print $0 "\n" }' "$VK_VANT/VK5-S001" >"$VK_ROOT/setup.new"
mv "$VK_ROOT/setup.new" "$VK_VANT/VK5-S001"
printf 'C:\r\nCD\\WORK\r\nMARK\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n' >"$VK_VANT/A0.BAT"
mkdir -p "$VK_ROOT/C/WORK"
printf '@ECHO OFF\r\nTOUCH MARKED.TXT\r\nTOUCH A;B\r\n' >"$VK_ROOT/C/WORK/MARK.BAT"

VK_ENV="SHELL=/bin/sh" vk_start VK5-B000.EXE
vk_wait_for "Main Menu"
vk_row 5 | grep -qF " A  Mark Files" || vk_fail "activity A on the menu"
vk_keys a
vk_wait_for "Activity Identification"
vk_row 1 | grep -qF "MARK FILES" || vk_fail "the prompt's title"
vk_type 'acme'
vk_keys Enter
vk_wait_for "Main Menu"
[ -f "$VK_ROOT/C/WORK/MARKED.TXT" ] || vk_fail "MARK.BAT's program wrote no file"
# The semicolon is part of the argument, not a second command.
[ -f "$VK_ROOT/C/WORK/A;B" ] || vk_fail "the argument A;B was not passed whole"
[ -e "$VK_ROOT/C/WORK/A" ] && vk_fail "the line was split at its semicolon"

log=$(tr -d '\r' <"$VK_VANT/VKX-L002")
[ "$(printf '%s\n' "$log" | wc -l)" = 2 ] || vk_fail "the log holds: $log"
printf '%s\n' "$log" | sed -n 1p | grep -qE '^A0[0-9]{2}-[0-9]{2}-[0-9]{4}[0-9]{2}:[0-9]{2}:[0-9]{2}ACME$' ||
  vk_fail "no activity line for A with ACME: $log"
printf '%s\n' "$log" | sed -n 2p | grep -qE '^\*\*[0-9]{2}-[0-9]{2}-[0-9]{4}[0-9]{2}:[0-9]{2}:[0-9]{2}$' ||
  vk_fail "no end line after A's line: $log"
grep -q $'\r$' "$VK_VANT/VKX-L002" || vk_fail "the log lines do not end in CR LF"

vk_keys x
vk_wait_for "Exit to DOS - Temporary"
vk_keys 5
vk_wait_for "Type exit to return to VANTORIK."
vk_type 'echo from-the-host >HOSTFILE'
vk_keys Enter
vk_type 'exit'
vk_keys Enter
vk_wait_for "Main Menu"
[ -f "$VK_VANT/HOSTFILE" ] || vk_fail "the login shell did not run in the shell's folder"
vk_keys Escape
vk_wait_for "EXIT=0"
echo "activity road: ok"
