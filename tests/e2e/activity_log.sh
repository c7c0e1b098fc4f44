#!/usr/bin/env bash
# The activity log program in a real terminal: a usage report with all three reports to
# a printer file holds the totals of a small log; a delete run over a month leaves the log
# without that month.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

# A setup file with identification on (option 9 "1") and two named activities.
write_setup() {
  local i k
  printf '"VANTORIK NAME"\r\n'
  for i in $(seq 1 22); do
    printf '"Activity %s"\r\n"N"\r\n"C:\\WORK"\r\n"RUN%s"\r\n' "$i" "$i"
    for k in $(seq 1 8); do printf '"Sub %s.%s"\r\n""\r\n""\r\n' "$i" "$k"; done
  done
  printf '"C:\\VANT"\r\n'
  for option in '7' '1' '1 ' '0' '3' 'N ' 'Y' 'N' '1' '              ' 'N' 'N' ' ' '0 ' ' ' 'V' \
    '' '' '' '' '' ''; do
    printf '"%s"\r\n' "$option"
  done
  printf '0,0\r\n0,0,0,0\r\n"C:\\VANT\\","C:\\VANT","","        "\r\n'
}
write_setup >"$VK_VANT/VK5-S001"
printf '%s\r\n' \
  "A103-14-199209:00:00SMITH" "**03-14-199210:30:00" \
  "B203-15-199211:00:00" "**03-15-199211:15:00" \
  "C004-02-199209:00:00JONES" "**04-02-199209:45:00" >"$VK_VANT/VKX-L002"
printer="$VK_ROOT/LPT1.TXT"

vk_start VK5-B006.EXE
vk_wait_for "ACTIVITY LOG MAINTENANCE/REPORTS"
vk_keys 3
vk_wait_for "ACTIVITY LOG REPORTS - USAGE"
vk_keys Down Down Y Down Y Down Y Enter
for i in $(seq 1 100); do
  [ -f "$printer" ] && grep -q "Total" "$printer" && [ "$(grep -c "Total" "$printer")" = 2 ] && break
  sleep 0.1
done
tr -d '\r' <"$printer" | grep -qF "   A 1  03-14-92  09:00:00  SMITH" || vk_fail "no detail line for A1"
tr -d '\r' <"$printer" | grep -qxF "          3    2.500  100.0  Total" ||
  vk_fail "the name summary's total is not 3 pairs, 2.500 hours"
tr -d '\r' <"$printer" | grep -qxF "   SMITH             1    1.500" ||
  vk_fail "the identification summary has no SMITH block"
tr -d '\r' <"$printer" | grep -qxF "                     3    2.500  Total" ||
  vk_fail "the identification summary's total is wrong"
[ ! -f "$VK_VANT/VKX-S003" ] && [ ! -f "$VK_VANT/VKX-S004" ] || vk_fail "work files left behind"

# Back to the menu, then a delete run over March 1992.
vk_keys Escape
vk_wait_for "Filter Definition"
vk_keys 2
vk_wait_for "ACTIVITY LOG MAINTENANCE"
vk_type 030192
vk_keys Down
vk_type 033192
vk_keys Enter
vk_wait_for "Are You Sure (Y or N) ?"
vk_keys y
for i in $(seq 1 100); do
  [ "$(wc -l <"$VK_VANT/VKX-L002")" = 2 ] && break
  sleep 0.1
done
expected=$(printf '%s\r\n%s\r\n' "C004-02-199209:00:00JONES" "**04-02-199209:45:00")
[ "$(cat "$VK_VANT/VKX-L002")" = "$expected" ] || {
  cat -A "$VK_VANT/VKX-L002" >&2
  vk_fail "the log still holds March, or lost April"
}
grep -q "DELETE" "$printer" || vk_fail "no deletion report"
vk_wait_for "WARNING:  Above Records Will Be Deleted"
echo "activity_log: ok"
