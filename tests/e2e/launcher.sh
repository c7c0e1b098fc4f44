#!/usr/bin/env bash
# The README's first command on a fresh home folder: ./vantorik finds every package it
# needs, builds (nothing to do here: the programs are built), makes the default machine
# under ~/vantorik with stripped copies of the programs and starts the shell, whose first
# run asks for the DRIVE:PATH; the first run then hands over to the main menu.
BIN_DIR=${1:?folder of the programs}
source "$(dirname "$0")/lib/tmux.sh"
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$BIN_DIR/.." && pwd)

if ! "$repo/.ci/install-packages" --check >/dev/null; then
  # Installing would ask for root in the middle of the test run.
  echo "launcher: skipped, packages are missing: $("$repo/.ci/install-packages" --check)"
  exit 0
fi

VK_ROOT=$(mktemp -d /tmp/vk-e2e.XXXXXX)
VK_SOCKET="vk-e2e-$$-$RANDOM"
trap vk_cleanup EXIT
mkdir -p "$VK_ROOT/home"
tmux -L "$VK_SOCKET" -f /dev/null new-session -d -s vk -x 80 -y 25 \
  "env -i PATH='$PATH' HOME='$VK_ROOT/home' TERM=tmux-256color LANG=C.UTF-8 \
     VANTORIK_BUILD='$build' VANTORIK_SOUND=off '$repo/vantorik'; echo EXIT=\$?; sleep 600"
for i in $(seq 1 600); do
  vk_screen | grep -qF "Enter VANTORIK DRIVE:PATH" && break
  vk_screen | grep -qF "EXIT=" && vk_fail "the launcher ended"
  sleep 0.1
done
vk_wait_for "Enter VANTORIK DRIVE:PATH"
for exe in VK5-B000.EXE VK5-B002.EXE VK5-B006.EXE VK5-B010.EXE \
           vk_pdf_printer.so vk_audio_speaker.so; do
  [ -x "$VK_ROOT/home/vantorik/C/VANT/$exe" ] || vk_fail "$exe is not in C:\\VANT"
done
# The copies are stripped: no symbol table, no debugging information.
for exe in "$VK_ROOT/home/vantorik/C/VANT"/*; do
  ! readelf -S "$exe" | grep -qE '\.symtab|\.debug_' || vk_fail "${exe##*/} is not stripped"
done
size=$(du -sk "$VK_ROOT/home/vantorik" | cut -f1)
[ "$size" -le 10240 ] || vk_fail "the machine's folder takes $size KB, more than 10 MB"
vk_type 'C:\VANT'
vk_keys Escape
vk_wait_for "Main Menu"
[ -f "$VK_ROOT/home/vantorik/C/VANT/VK5-S001" ] || vk_fail "no setup file in C:\\VANT"
vk_keys Escape
vk_wait_for "EXIT=0"

# ./vantorik export reaches vantorik-export, which reads the default machine's C:\VANT.
export_run() {
  env -i PATH="$PATH" HOME="$VK_ROOT/home" VANTORIK_BUILD="$build" "$repo/vantorik" export "$@"
}
[ "$(export_run --version)" = "vantorik-export $(sed -n 's/^project(vantorik VERSION \([^ )]*\).*/\1/p' "$repo/CMakeLists.txt")" ] || vk_fail "./vantorik export --version"
printf 'A103-14-199209:00:00SMITH\r\n**03-14-199210:30:00\r\n' \
  > "$VK_ROOT/home/vantorik/C/VANT/VKX-L002"
out=$(export_run --what people) || vk_fail "./vantorik export --what people failed"
[ "$out" = "$(printf 'identification,code,activity,pairs,hours\r\nSMITH,A1,,1,1.500\r')" ] ||
  vk_fail "./vantorik export --what people gave: $out"
rm "$VK_ROOT/home/vantorik/C/VANT/VKX-L002"
if err=$(export_run --what people 2>&1 >/dev/null); then vk_fail "no log, yet exit 0"; fi
case "$err" in
  *"$VK_ROOT/home/vantorik/C/VANT/VKX-L002: no such file"*) ;;
  *) vk_fail "the missing log is not named: $err" ;;
esac

# In a locale that is not UTF-8 the launcher runs the programs in C.UTF-8, which the host
# has: the main menu comes up instead of the programs' refusal.
if locale -a 2>/dev/null | grep -qixE 'c\.utf-?8'; then
  tmux -L "$VK_SOCKET" kill-server 2>/dev/null || true
  VK_SOCKET="vk-e2e-$$-$RANDOM"
  VK_SOCKETS="$VK_SOCKET"
  tmux -L "$VK_SOCKET" -f /dev/null new-session -d -s vk -x 80 -y 25 \
    "env -i PATH='$PATH' HOME='$VK_ROOT/home' TERM=tmux-256color LC_ALL=C \
       VANTORIK_BUILD='$build' VANTORIK_SOUND=off '$repo/vantorik'; echo EXIT=\$?; sleep 600"
  for i in $(seq 1 600); do
    vk_screen | grep -qF "Main Menu" && break
    vk_screen | grep -qF "EXIT=" && vk_fail "the launcher ended in the C locale"
    sleep 0.1
  done
  vk_wait_for "Main Menu"
  vk_keys Escape
  vk_wait_for "EXIT=0"
fi
echo "launcher: ok"
