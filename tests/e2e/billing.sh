#!/usr/bin/env bash
# The billing rate table in a real terminal: item 5 of the activity log menu takes a rate
# for C1 and a "**" rate, ESC saves them to VK5-S005 in the rate field's own form; item 4
# then prices a small log with them into the printer file.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

vk_first_run
vk_keys w
vk_wait_for "Sub Menu W"
vk_keys 6
vk_wait_for "ACTIVITY LOG MAINTENANCE/REPORTS"
vk_keys 5
vk_wait_for "BILLING RATE TABLE"
vk_wait_for "Message Line"

vk_type 'c1'
vk_keys Tab Tab
vk_type '12.5'
vk_keys Down
vk_wait_for "12.500"
vk_keys BTab BTab
vk_type '**'
vk_keys Tab Tab
vk_type '5'
vk_keys Enter
vk_wait_for "5.000"
vk_row 5 | grep -qF "001  C1 │                │    12.500" || vk_fail "row 1 on the screen"
vk_row 6 | grep -qF "002  ** │                │     5.000" || vk_fail "row 2 on the screen"

vk_keys Escape
vk_wait_for "ACTIVITY LOG MAINTENANCE/REPORTS"
expected=$(printf '" C1 \263                \263    12.500 "\r\n" ** \263                \263     5.000 "\r\n' | od -c)
[ "$(od -c <"$VK_VANT/VK5-S005")" = "$expected" ] ||
  vk_fail "VK5-S005 is not the two rows: $(od -c "$VK_VANT/VK5-S005")"
# One minute of C1 at 12.500 (0.2125, half up 0.213) and two and a half hours of D0,
# which has no row of its own, at the "**" rate.
printf 'C103-14-199209:00:00\r\n**03-14-199209:01:00\r\nD003-14-199210:00:00\r\n**03-14-199212:30:00\r\n' \
  >"$VK_VANT/VKX-L002"
vk_keys 4
vk_wait_for "ACTIVITY LOG REPORTS - USAGE/BILLING"
vk_keys Down Down
vk_type 'N'
vk_keys Down
vk_type 'Y'
vk_keys Enter
for i in $(seq 1 100); do
  grep -qF "Total" "$VK_ROOT/LPT1.TXT" 2>/dev/null && break
  sleep 0.1
done
vk_wait_for "Set Printer Top of Form"
printed=$(tr -d '\r' <"$VK_ROOT/LPT1.TXT")
grep -qF "   C 1    1    0.017    0.7     0.213  " <<<"$printed" || vk_fail "C1's amount: $printed"
grep -qF "   D 0    1    2.500   99.3    12.500  " <<<"$printed" || vk_fail "D0's amount: $printed"
grep -qF "          2    2.517  100.0    12.713  Total" <<<"$printed" ||
  vk_fail "the grand amount: $printed"
echo "billing: ok"
