#!/usr/bin/env bash
# A sub activity move survives a kill: activity B is a sub menu of Chess and Go, each with
# its batch file from F1, saved by leaving the form. In the sub menu view Ctrl+PgDn moves
# Chess down, and the utilities program is killed (SIGKILL) while the view is still open. The main menu then
# shows Chess as B2, and B2 runs Chess's own program; the setup, the passwords and the
# batch files agree.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine
mkdir -p "$VK_ROOT/C/GAMES"
printf 'TOUCH CHESS.RAN\r\n' >"$VK_ROOT/C/GAMES/CHESS.BAT"
printf 'TOUCH GO.RAN\r\n' >"$VK_ROOT/C/GAMES/GO.BAT"

wait_for_file() {
  local i
  for i in $(seq 1 50); do [ -f "$1" ] && return 0; sleep 0.1; done
  vk_fail "$1 was not written"
}

vk_first_run
vk_keys w
vk_wait_for "Sub Menu W"
vk_keys 4
vk_wait_for "Depress Any Key to Clear Main Menu"
vk_define_chess_sub_activity
wait_for_file "$VK_VANT/B1.BAT"
vk_wait_for "Message Line"
vk_keys Up Up Up 2 Enter
vk_type 'Go'
vk_keys Enter
vk_type 'c:\games'
vk_keys Enter
vk_type 'go'
vk_keys F1
wait_for_file "$VK_VANT/B2.BAT"
vk_wait_for "Message Line"
tr -d '\r' <"$VK_VANT/B1.BAT" | grep -qx 'chess' || vk_fail "B1.BAT is not Chess's: $(cat -A "$VK_VANT/B1.BAT")"
tr -d '\r' <"$VK_VANT/B2.BAT" | grep -qx 'go' || vk_fail "B2.BAT is not Go's: $(cat -A "$VK_VANT/B2.BAT")"

# The definition is saved; then, in the form again, the view on Chess, moved down, and
# the program killed with the view open.
vk_keys Escape
vk_wait_for "Sub Menu W"
vk_keys 4
vk_wait_for "Depress Any Key to Clear Main Menu"
vk_keys b F6
vk_wait_for "SUB MENU B"
vk_wait_for "[1] Chess"
vk_keys C-NPage
vk_wait_for "[2] Chess"
sleep 0.3
program=$(pgrep -P "$(tmux -L "$VK_SOCKET" display-message -p -t vk '#{pane_pid}')")
[ -n "$program" ] || vk_fail "no program runs in the pane"
kill -KILL "$program"
vk_wait_for "EXIT=137"

vk_start VK5-B000.EXE
vk_wait_for "Main Menu"
vk_keys b
vk_wait_for "Chess"
vk_screen | grep -E ' 1 +Go( |$)' >/dev/null || vk_fail "Go is not B1 after the move"
vk_screen | grep -E ' 2 +Chess( |$)' >/dev/null || vk_fail "Chess is not B2 after the move"
vk_keys 2
for i in $(seq 1 50); do [ -f "$VK_ROOT/C/GAMES/CHESS.RAN" ] && break; sleep 0.1; done
[ -f "$VK_ROOT/C/GAMES/CHESS.RAN" ] || vk_fail "B2 did not run Chess's program"
[ -e "$VK_ROOT/C/GAMES/GO.RAN" ] && vk_fail "B2 ran Go's program"
vk_wait_for "Main Menu"

tr -d '\r' <"$VK_VANT/B2.BAT" | grep -qx 'chess' || vk_fail "B2.BAT is not Chess's: $(cat -A "$VK_VANT/B2.BAT")"
tr -d '\r' <"$VK_VANT/B1.BAT" | grep -qx 'go' || vk_fail "B1.BAT is not Go's: $(cat -A "$VK_VANT/B1.BAT")"
[ "$(sed -n '34p;37p' "$VK_VANT/VK5-S001" | tr -d '\r' | tr '\n' ' ')" = '"Go" "Chess" ' ] ||
  vk_fail "the setup's B1 and B2: $(sed -n '34p;37p' "$VK_VANT/VK5-S001")"
ls -A "$VK_VANT" | grep -qE '^(XX[0-9]?\.BAT|VK5-S006)$' && vk_fail "a move's leftovers: $(ls -A "$VK_VANT")"
vk_keys Escape
vk_wait_for "EXIT=0"
echo "sub activity move: ok"
