#!/usr/bin/env bash
# VANTORIK_PAPER=a4: the menu list's PDF pages are A4; a paper the printer does not know
# stops the program at its start with a line that says so.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine
command -v pdfinfo >/dev/null || vk_fail "pdfinfo (poppler-utils) is needed"
mkdir -p "$VK_ROOT/PDF"
VK_PRINTER="pdf:$VK_ROOT/PDF"
VK_ENV="VANTORIK_PAPER=a4"

vk_first_run
vk_print_menu_list
pdf=$(vk_first_pdf "$VK_ROOT/PDF")
[ -n "$pdf" ] || vk_fail "no PDF file in the folder"
info=$(pdfinfo -f 1 -l 5 "$pdf")
[ "$(grep -c 'size: *595.276 x 841.89 pts (A4)' <<<"$info")" = 5 ] ||
  vk_fail "the pages are not A4: $info"
vk_keys Escape
vk_wait_for "Main Menu"
vk_keys Escape
vk_wait_for "EXIT=0"

VK_ENV="VANTORIK_PAPER=legal"
vk_start VK5-B010.EXE
vk_wait_for "EXIT=1"
vk_screen | grep -qF 'VANTORIK_PAPER must be letter or a4, not "legal"' ||
  vk_fail "no line on the unknown paper"
echo "pdf paper: ok"
