#!/usr/bin/env bash
# The menu list printed on a PDF printer: one PDF file of five pages in the folder, which
# holds the activity names; the tones of the shell sound through the audio device (SDL's
# disk driver writes them to a file here).
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
vk_new_machine
command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null ||
  vk_fail "pdftotext and pdfinfo (poppler-utils) are needed"
mkdir -p "$VK_ROOT/PDF"
VK_PRINTER="pdf:$VK_ROOT/PDF"
VK_SOUND=speaker
VK_ENV="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='$VK_ROOT/audio.raw'"

vk_first_run
vk_keys w
vk_wait_for "Sub Menu W"
vk_keys 7
vk_wait_for "Set Printer Top of Form"
[ -z "$(ls -A "$VK_ROOT/PDF")" ] || vk_fail "a file before anything was printed"
vk_keys Enter
vk_wait_for "Sub Menu W"

pdf=$(vk_first_pdf "$VK_ROOT/PDF")
[ -n "$pdf" ] || vk_fail "no PDF file in the folder: $(ls -A "$VK_ROOT/PDF")"
[ "$(ls -A "$VK_ROOT/PDF" | wc -l)" = 1 ] || vk_fail "more than one file: $(ls -A "$VK_ROOT/PDF")"
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 5 ] || vk_fail "the menu list has $pages pages, not 5"
text=$(pdftotext -layout "$pdf" -)
grep -qF "Utilities" <<<"$text" || vk_fail "the list does not name the Utilities"
grep -qF "MAIN/SUB MENU LIST" <<<"$text" || vk_fail "the list has no heading"

vk_keys Escape
vk_wait_for "Main Menu"
vk_keys Escape
vk_wait_for "EXIT=0"
# The tones went to the audio device, not to the terminal's bell.
[ -s "$VK_ROOT/audio.raw" ] || vk_fail "no sound reached the audio device"
od -An -v -td2 -w2 "$VK_ROOT/audio.raw" | awk '$1 != 0 { heard = 1 } END { exit !heard }' ||
  vk_fail "the audio device heard only silence"

# A folder that is not there is a printer that is not online: the preparation screen says
# so, nothing is printed, and the program says why once the terminal is back.
tmux -L "$VK_SOCKET" kill-session -t vk
VK_PRINTER="pdf:$VK_ROOT/NO-SUCH-FOLDER"
VK_SOUND=off
VK_ENV=""
vk_start VK5-B010.EXE
vk_wait_for "Sub Menu W"
vk_menu_list_on_an_offline_printer
[ ! -e "$VK_ROOT/NO-SUCH-FOLDER" ] || vk_fail "the missing folder was made"
# -J joins the note that the pane wrapped.
joined=$(tmux -L "$VK_SOCKET" capture-pane -p -J -t vk)
note="VANTORIK_PRINTER=pdf:$VK_ROOT/NO-SUCH-FOLDER: not a folder this user can write in"
grep -qF "$note" <<<"$joined" || vk_fail "no note on the missing folder"
echo "pdf printer: ok"
