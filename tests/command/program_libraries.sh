#!/usr/bin/env bash
# The shared libraries each program loads at its start: the C library and the terminal's
# (ncursesw and its terminfo part), nothing more. Every library more is mapped, relocated
# and paged in at each start and each hand-over from one program to the next; the C++
# runtime is linked in, and libm and the devices' libraries stay out.
set -euo pipefail
BIN_DIR=${1:?folder of the programs}
fail() { echo "FAIL: $*" >&2; exit 1; }

allowed="ld-linux-x86-64.so.2 libc.so.6 libncursesw.so.6 libtinfo.so.6"
for program in VK5-B000.EXE VK5-B002.EXE VK5-B006.EXE VK5-B010.EXE; do
  file="$BIN_DIR/$program"
  [ -x "$file" ] || fail "$program is not built in $BIN_DIR"
  needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [ -n "$needed" ] || fail "$program: no libraries read"
  for library in $needed; do
    case " $allowed " in
      *" $library "*) ;;
      *) fail "$program loads $library" ;;
    esac
  done
done
echo "PASS"
