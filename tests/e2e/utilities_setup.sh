#!/usr/bin/env bash
# The utilities program in a real terminal: after a first run, activity A is defined with
# its drive:path and command and F1 writes A0.BAT; a sub menu B gets two sub activities
# with their batch files, and Ctrl+PgDn moves the first down, its batch file with it; a
# system password set under password maintenance is asked for by item 1 after a restart.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

vk_first_run
# The utilities again, as the main menu program starts them.
utilities() {
  tmux -L "$VK_SOCKET" kill-server 2>/dev/null || true
  vk_start VK5-B010.EXE
  vk_wait_for "Sub Menu W"
}

# Waits until a file holds exactly the given bytes.
expect_file() {
  local file=$1 expected i
  expected=$(printf "$2" | od -c)
  for i in $(seq 1 50); do
    [ -f "$file" ] && [ "$(od -c <"$file")" = "$expected" ] && return 0
    sleep 0.1
  done
  vk_fail "$(basename "$file") is not as expected: $(cat -A "$file" 2>/dev/null || echo missing)"
}

utilities
vk_define_writer_activity
expect_file "$VK_VANT/A0.BAT" 'C:\r\nCD\\WP\r\nwp\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n'

# B: a sub menu of Chess and Go, each with its batch file.
vk_keys Up Up Up Up Up
vk_define_chess_sub_activity
expect_file "$VK_VANT/B1.BAT" 'C:\r\nCD\\GAMES\r\nchess\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n'
vk_keys Up Up Up 2 Enter
vk_type 'Go'
vk_keys Enter
vk_type 'c:\games'
vk_keys Enter
vk_type 'go'
vk_keys F1
expect_file "$VK_VANT/B2.BAT" 'C:\r\nCD\\GAMES\r\ngo\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n'

vk_keys F6
vk_wait_for "SUB MENU B"
vk_wait_for "[2] Go"
vk_keys PageUp
vk_wait_for "[1] Chess"
vk_keys C-PageDown
vk_wait_for "[2] Chess"
vk_screen | grep -qF " 1  Go" || vk_fail "Go did not move up"
expect_file "$VK_VANT/B1.BAT" 'C:\r\nCD\\GAMES\r\ngo\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n'
expect_file "$VK_VANT/B2.BAT" 'C:\r\nCD\\GAMES\r\nchess\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n'
vk_keys Escape
vk_wait_for "Sub Menu Activity Name ............ = Chess"
vk_keys Escape
vk_wait_for "Sub Menu W"
grep -qF $'"Writer"\r' "$VK_VANT/VK5-S001" || vk_fail "A's name is not in the setup file"
grep -A7 -F $'"Games"\r' "$VK_VANT/VK5-S001" | tr -d '\r' | tr '\n' '|' |
  grep -qF '"Games"|"Y"|""|""|"Go"|"C:\GAMES"|"go"|"Chess"|' || vk_fail "B's sub activities are not moved in the setup file"
[ -s "$VK_VANT/VK5-S002" ] || vk_fail "the move did not write the password file"

# Password maintenance on (no system password yet), the system password set in item 1.
vk_keys 3
vk_wait_for "Password Maintenance Enabled"
vk_keys 1
vk_wait_for "CONFIGURATION"
vk_keys Enter
vk_type 'boss'
vk_wait_for "System Password ................... = ****"
vk_keys Escape
vk_wait_for "Sub Menu W"
grep -qF 'BOSS' "$VK_VANT/VK5-S001" "$VK_VANT/VK5-S002" && vk_fail "a password stands in plain text"

utilities
vk_keys 1
vk_wait_for "System Password ................... ="
vk_type 'wrong'
vk_keys Enter
vk_wait_for "Password Error"
vk_keys BSpace BSpace BSpace BSpace BSpace
vk_type 'boss'
vk_keys Enter
vk_wait_for "Maintenance Enabled"
vk_wait_for "Drive:Path ........................ = C:\VANT"
echo "utilities setup: ok"
