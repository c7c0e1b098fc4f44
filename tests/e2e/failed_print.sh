#!/usr/bin/env bash
# The menu list sent to a print command that fails: the job is kept whole in the machine's
# failed-prints folder, and once the terminal is back a line names the file, the command's
# exit status and the last line it wrote on standard error.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine
VK_PRINTER='|cat >/dev/null; echo lp: starting >&2; echo lp: no default destination >&2; exit 1'

vk_first_run
vk_print_menu_list
vk_keys Escape
vk_wait_for "Main Menu"
vk_keys Escape
vk_wait_for "EXIT=0"

kept=$(ls "$VK_ROOT"/failed-prints/VANTORIK-*-1.prn 2>/dev/null || true)
[ -n "$kept" ] || vk_fail "no kept job in $VK_ROOT/failed-prints: $(ls -A "$VK_ROOT" )"
[ "$(ls -A "$VK_ROOT/failed-prints" | wc -l)" = 1 ] || vk_fail "more than one kept job"
grep -aqF "MAIN/SUB MENU LIST" "$kept" || vk_fail "the kept job is not the menu list"
[ "$(tr -cd '\f' <"$kept" | wc -c)" = 5 ] || vk_fail "the kept job lacks pages"
[ "$(stat -c %a "$kept")" = 600 ] || vk_fail "the kept job is readable by others"
joined=$(tmux -L "$VK_SOCKET" capture-pane -p -J -t vk)
note="VANTORIK_PRINTER=$VK_PRINTER: a print job failed (the command ended with exit status 1: lp: no default destination); it is kept in $kept"
grep -qF "$note" <<<"$joined" || vk_fail "no line naming the kept job: $joined"
echo "failed print: ok"
