#!/usr/bin/env bash
# The road of one activity in a real terminal: activity A is defined in the utilities
# (drive and path C:\WORK, command mark, which finds MARK.BAT) and F1 writes its batch file A0.BAT; MARK.BAT in
# C:\WORK runs a host program that writes files. Logging and optional identification are
# switched on in the options; A runs from the main menu with the identification ACME, the
# files are written, the menu comes back and VKX-L002 holds A's activity line and its end
# line; item 3 of the activity log program prints both into the printer file. X5 then
# hands the terminal to a login shell and takes it back when it exits.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine
mkdir -p "$VK_ROOT/C/WORK"
printf '@ECHO OFF\r\nTOUCH MARKED.TXT\r\nTOUCH A;B\r\nLS MARKED.TXT\r\nECHO marked\r\nPAUSE\r\n' >"$VK_ROOT/C/WORK/MARK.BAT"

VK_ENV="SHELL=/bin/sh" vk_first_run
vk_keys w
vk_wait_for "Sub Menu W"
vk_keys 4 a Enter
vk_type 'Mark Files'
vk_keys Enter n Enter Enter
vk_type 'c:\work'
vk_keys Enter
vk_type 'mark'
vk_keys F1
for i in $(seq 1 50); do [ -f "$VK_VANT/A0.BAT" ] && break; sleep 0.1; done
vk_keys Escape
vk_wait_for "Sub Menu W"
[ "$(od -c <"$VK_VANT/A0.BAT")" = "$(printf 'C:\r\nCD\\WORK\r\nmark\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n' | od -c)" ] ||
  vk_fail "A0.BAT is not the generated batch file: $(cat -A "$VK_VANT/A0.BAT")"

# Options 7 "Y", 9 "1" (optional identification), 11 "N".
vk_keys 2
vk_wait_for "Screen 01"
vk_keys 1
vk_wait_for "SCREEN 01"
vk_keys Enter Enter Enter Enter Enter Enter y Enter Enter 1 Enter Enter n
vk_wait_for "Log Non Identified Activity (Y or N) .... = N"
vk_keys Escape
vk_wait_for "F08 Exit to Utilities Menu"
[ "$(sed -n '625p;627p;629p' "$VK_VANT/VK5-S001" | tr -d '\r' | tr '\n' ' ')" = '"Y" "1" "N" ' ] ||
  vk_fail "options 7, 9 and 11: $(sed -n '625p;627p;629p' "$VK_VANT/VK5-S001")"
vk_keys Escape
vk_wait_for "Main Menu"

vk_row 5 | grep -qF " A  Mark Files" || vk_fail "activity A on the menu"
vk_keys a
vk_wait_for "Activity Identification"
vk_row 1 | grep -qF "MARK FILES" || vk_fail "the prompt's title"
vk_type 'acme'
vk_keys Enter
# A program's output stays on the screen, and the batch's own lines follow it.
vk_wait_for "Strike a key when ready"
vk_screen | grep -qx "MARKED.TXT" || vk_fail "ls's output was not on the screen at PAUSE: $(vk_screen)"
vk_screen | grep -qx "marked" || vk_fail "ECHO's line was not on the screen at PAUSE"
vk_keys Space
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
[ "$(grep -c $'\r$' "$VK_VANT/VKX-L002")" = 2 ] || vk_fail "the log lines do not end in CR LF"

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

vk_keys w
vk_wait_for "Sub Menu W"
vk_keys 6
vk_wait_for "ACTIVITY LOG MAINTENANCE/REPORTS"
vk_keys 3
vk_wait_for "ACTIVITY LOG REPORTS"
# The detail report only, from the first line of the log to the last.
vk_keys Down Down
vk_type 'Y'
vk_keys Down
vk_type 'N'
vk_keys Down
vk_type 'N'
vk_keys Enter
for i in $(seq 1 100); do
  grep -qF "ACME" "$VK_ROOT/LPT1.TXT" 2>/dev/null && break
  sleep 0.1
done
printed=$(tr -d '\r' <"$VK_ROOT/LPT1.TXT" 2>/dev/null || true)
grep -qE '^ *A 0  [0-9]{2}-[0-9]{2}-[0-9]{2}  [0-9]{2}:[0-9]{2}:[0-9]{2}  ACME' <<<"$printed" ||
  vk_fail "A's line with ACME is not in the detail report: $printed"
echo "activity road: ok"
