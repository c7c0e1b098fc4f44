#!/usr/bin/env bash
# The options program in a real terminal: screen 1 opened from the menu, the title
# colour changed, ESC saves, and the setup file holds the new value and nothing else new.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine

# A complete setup file as the utilities program leaves it for a colour display.
write_setup() {
  local i k
  printf '"VANTORIK NAME"\r\n'
  for i in $(seq 1 22); do
    printf '"Activity %s"\r\n"N"\r\n"C:\\WORK"\r\n"RUN%s"\r\n' "$i" "$i"
    for k in $(seq 1 8); do printf '""\r\n""\r\n""\r\n'; done
  done
  printf '"C:\\VANT"\r\n'
  for option in '7' '1' '1 ' '0' '3' 'N ' 'N' 'N' 'N' '              ' 'N' '3' ' ' '0 ' ' ' 'V' \
    '' '' '' '' '' ''; do
    printf '"%s"\r\n' "$option"
  done
  printf '523.25,3.4125\r\n0,0,0,0\r\n"C:\\VANT\\","C:\\VANT","","        "\r\n'
}
write_setup >"$VK_VANT/VK5-S001"
[ "$(wc -l <"$VK_VANT/VK5-S001")" = 643 ] || vk_fail "the test's setup file is not 643 lines"
cp "$VK_VANT/VK5-S001" "$VK_ROOT/VK5-S001.before"

vk_start VK5-B002.EXE
vk_wait_for "OPTIONS"
vk_wait_for "F08 Exit to Utilities Menu"
vk_expect_row 1 "$(printf '%37s%s%36s' '' 'OPTIONS' '')"

vk_keys 1
vk_wait_for "SCREEN 01"
vk_row 3 | grep -qF "Title/Note Foreground Color ............. = 7" || vk_fail "field 1 does not show 7"

# 5 keeps the title foreground apart from its background (1).
vk_keys 5
vk_wait_for "Title/Note Foreground Color ............. = 5"
vk_keys Escape
vk_wait_for "F08 Exit to Utilities Menu"

line619=$(sed -n 619p "$VK_VANT/VK5-S001")
[ "$line619" = $'"5"\r' ] || vk_fail "line 619 of VK5-S001 is '$line619', not '\"5\"'"
changed=$(diff <(tr -d '\r' <"$VK_ROOT/VK5-S001.before") <(tr -d '\r' <"$VK_VANT/VK5-S001") |
  grep -c '^[<>]' || true)
[ "$changed" = 2 ] || vk_fail "the save changed more than option 1 ($changed diff lines)"
[ "$(grep -c $'\r$' "$VK_VANT/VK5-S001")" = 643 ] || vk_fail "VK5-S001 lost its CR LF line ends"

# ESC hands over to the main menu program; whatever it shows, the options program is done.
vk_keys Escape
sleep 0.5
[ ! -f "$VK_VANT/VKX-L001" ] || vk_fail "a log control file was written with option 8 unchanged"
echo "options_colour: ok"
