#!/usr/bin/env bash
# The package as a user gets it: unpacked into a root of its own (dpkg -x), its vantorik
# command answers --help and --version and starts the shell on an empty home folder,
# with the package's programs and nothing built, up to the main menu.
set -euo pipefail
out=${1:?the folder the package was built in}
version=${2:?the project version}
BIN_DIR=unused
source "$(dirname "$0")/../e2e/lib/tmux.sh"
deb=$(ls "$out"/vantorik_*.deb)

VK_ROOT=$(mktemp -d /tmp/vk-package.XXXXXX)
VK_SOCKET="vk-package-$$-$RANDOM"
trap vk_cleanup EXIT
dpkg -x "$deb" "$VK_ROOT/root"
mkdir "$VK_ROOT/home"
command="$VK_ROOT/root/usr/bin/vantorik"

[ "$("$command" --version)" = "vantorik (VANTORIK for Linux) $version" ] ||
  vk_fail "--version says: $("$command" --version)"
help=$(HOME="$VK_ROOT/home" "$command" --help)
grep -qF "VANTORIK_PRINTER" <<<"$help" || vk_fail "--help names no machine variable: $help"
grep -qF "$VK_ROOT/home/vantorik" <<<"$help" || vk_fail "--help does not say where the data lives"
[ -z "$(ls -A "$VK_ROOT/home")" ] || vk_fail "--help made files in the home folder"
status=0
"$command" --bogus >/dev/null 2>"$VK_ROOT/said" || status=$?
[ "$status" = 2 ] || vk_fail "bad use ended with $status, not 2"
[ -s "$VK_ROOT/said" ] || vk_fail "bad use said nothing on standard error"

tmux -L "$VK_SOCKET" -f /dev/null new-session -d -s vk -x 80 -y 25 \
  "env -i PATH=/usr/bin:/bin HOME='$VK_ROOT/home' TERM=tmux-256color LANG=C.UTF-8 \
     VANTORIK_SOUND=off '$command'; echo EXIT=\$?; sleep 600"
vk_wait_for "Enter VANTORIK DRIVE:PATH"
vant="$VK_ROOT/home/vantorik/C/VANT"
for file in VK5-B000.EXE VK5-B002.EXE VK5-B006.EXE VK5-B010.EXE \
            vk_pdf_printer.so vk_audio_speaker.so; do
  cmp -s "$VK_ROOT/root/usr/lib/vantorik/$file" "$vant/$file" ||
    vk_fail "$file in C:\\VANT is not the package's"
done
size=$(du -sk "$VK_ROOT/home/vantorik" | cut -f1)
[ "$size" -le 10240 ] || vk_fail "the machine's folder takes $size KB, more than 10 MB"
vk_type 'C:\VANT'
vk_keys Escape
vk_wait_for "Main Menu"
[ -f "$vant/VK5-S001" ] || vk_fail "no setup file in C:\\VANT"
vk_keys Escape
vk_wait_for "EXIT=0"
# Nothing was built or unpacked anywhere but the machine's folder.
[ "$(ls -A "$VK_ROOT/home")" = vantorik ] || vk_fail "the home folder holds: $(ls -A "$VK_ROOT/home")"
echo "package installed: ok"
