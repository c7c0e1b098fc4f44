#!/usr/bin/env bash
# The billing rate table in a real terminal: item 5 of the activity log menu takes a rate
# for C1 and a "**" rate, ESC saves them to VK5-S005 in the rate field's own form.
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
echo "billing: ok"
