#!/usr/bin/env bash
# --help and --version: the repository's launcher answers them without installing or
# building anything; each program answers them with one line and starts nothing. Any
# other argument is bad use: a line on standard error and exit status 2.
set -euo pipefail
BIN_DIR=${1:?folder of the programs}
version=${2:?the project version}
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/vk-command.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a command line with no terminal and an empty home folder; sets out, err, status.
run() {
  status=0
  env -i PATH="$PATH" HOME="$work/home" VANTORIK_BUILD="$work/build" "$@" \
    >"$work/out" 2>"$work/err" </dev/null || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
mkdir "$work/home"

# ---- the launcher ----
run "$repo/vantorik" --version
[ "$status" = 0 ] && [ "$out" = "vantorik (VANTORIK for Linux) $version" ] && [ -z "$err" ] ||
  fail "vantorik --version: $status '$out' '$err'"
# Through a link, as one in ~/bin would be, it still finds its own folder.
ln -s "$repo/vantorik" "$work/linked"
run "$work/linked" --version
[ "$status" = 0 ] && [ "$out" = "vantorik (VANTORIK for Linux) $version" ] ||
  fail "vantorik --version through a link: $status '$out' '$err'"
run "$repo/vantorik" --help
[ "$status" = 0 ] && [ -z "$err" ] || fail "vantorik --help: $status '$err'"
for text in "Usage: vantorik [--help | --version]" VANTORIK_HOME VANTORIK_DRIVE_A VANTORIK_PRINTER \
            VANTORIK_PRINTER_STATUS VANTORIK_PAPER VANTORIK_SOUND VANTORIK_MONITOR VANTORIK_CLOCK \
            VANTORIK_SCRAMBLER "Your data lives in the machine's folder," "  $work/home/vantorik" \
            "  $work/home/vantorik/C/VANT" "Back up:" "tar -czf"; do
  grep -qF -- "$text" <<<"$out" || fail "vantorik --help lacks \"$text\": $out"
done
[ "$(grep -vF "$work" <<<"$out" | wc -L)" -le 80 ] || fail "vantorik --help has lines wider than 80"
for bad in --bogus -h "--help --version" "start"; do
  # shellcheck disable=SC2086
  run "$repo/vantorik" $bad
  [ "$status" = 2 ] && [ -z "$out" ] && [ -n "$err" ] || fail "vantorik $bad: $status '$out' '$err'"
  grep -qF "vantorik --help" <<<"$err" || fail "vantorik $bad does not point to --help: $err"
done
[ ! -e "$work/build" ] || fail "the launcher built"
[ -z "$(ls -A "$work/home")" ] || fail "the launcher made the machine"

# ---- the programs ----
for program in VK5-B000.EXE VK5-B002.EXE VK5-B006.EXE VK5-B010.EXE; do
  run "$BIN_DIR/$program" --version
  [ "$status" = 0 ] && [ "$out" = "$program (VANTORIK for Linux) $version" ] && [ -z "$err" ] ||
    fail "$program --version: $status '$out' '$err'"
  run "$BIN_DIR/$program" --help
  [ "$status" = 0 ] && [ -z "$err" ] && [ "$(wc -l <"$work/out")" = 1 ] ||
    fail "$program --help is not one line: $status '$out' '$err'"
  grep -qF "Usage: $program (no arguments)" <<<"$out" || fail "$program --help: $out"
  for bad in --bogus "--version --help" "C:\\VANT"; do
    # shellcheck disable=SC2086
    run "$BIN_DIR/$program" $bad
    [ "$status" = 2 ] && [ -z "$out" ] && [ "$(wc -l <"$work/err")" = 1 ] ||
      fail "$program $bad: $status '$out' '$err'"
  done
done
# Nothing started: no machine was built, so no file of the shell appeared anywhere here.
[ -z "$(ls -A "$work/home")" ] || fail "a program made files"
echo "help and version: ok"
