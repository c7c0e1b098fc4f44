#!/usr/bin/env bash
# The programs load cairo, fontconfig and SDL2 only through the modules of the PDF printer
# and the audio speaker, so that a machine that never chooses those devices never loads
# them; a machine whose modules are missing has a PDF printer that is not online and the
# bell for the speaker, each with its note once the terminal is back.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"

for exe in VK5-B000.EXE VK5-B002.EXE VK5-B006.EXE VK5-B010.EXE; do
  libs=$(ldd "$BIN_DIR/$exe") || vk_fail "ldd cannot read $exe"
  if grep -E 'libcairo|libfontconfig|libSDL2|libfreetype' <<<"$libs"; then
    vk_fail "$exe loads the devices' libraries itself"
  fi
done
ldd "$BIN_DIR/vk_pdf_printer.so" | grep -qF libcairo || vk_fail "the PDF module has no cairo"
ldd "$BIN_DIR/vk_audio_speaker.so" | grep -qF libSDL2 || vk_fail "the audio module has no SDL2"

vk_new_machine
rm "$VK_VANT/vk_pdf_printer.so" "$VK_VANT/vk_audio_speaker.so"
mkdir -p "$VK_ROOT/PDF"
VK_PRINTER="pdf:$VK_ROOT/PDF"
VK_SOUND=speaker
VK_ENV="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='$VK_ROOT/audio.raw'"

vk_first_run
vk_keys w
vk_wait_for "Sub Menu W"
vk_menu_list_on_an_offline_printer
[ -z "$(ls -A "$VK_ROOT/PDF")" ] || vk_fail "a file was printed: $(ls -A "$VK_ROOT/PDF")"
[ ! -e "$VK_ROOT/audio.raw" ] || vk_fail "sound reached the audio device without its module"
joined=$(tmux -L "$VK_SOCKET" capture-pane -p -J -t vk)
grep -qF "VANTORIK_PRINTER=pdf:$VK_ROOT/PDF: the PDF printer could not be loaded: " \
  <<<"$joined" || vk_fail "no note on the PDF printer's module"
grep -qF "VANTORIK_SOUND=speaker: the host's audio could not be loaded (" <<<"$joined" ||
  vk_fail "no note on the audio speaker's module"
echo "device modules: ok"
