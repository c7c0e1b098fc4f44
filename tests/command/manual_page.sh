#!/usr/bin/env bash
# The manual page vantorik(1): groff finds nothing to warn about, man shows it, it has the
# sections a user looks for, and it names every VANTORIK_* variable the README does.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
page="$repo/doc/vantorik.1"
fail() { echo "FAIL: $*" >&2; exit 1; }

warnings=$(groff -ww -z -man "$page" 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"
shown=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2>"${TMPDIR:-/tmp}/vk-man.$$") ||
  fail "man -l failed: $(cat "${TMPDIR:-/tmp}/vk-man.$$")"
said=$(cat "${TMPDIR:-/tmp}/vk-man.$$"); rm -f "${TMPDIR:-/tmp}/vk-man.$$"
[ -z "$said" ] || fail "man -l warns: $said"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS ENVIRONMENT FILES PRINTING SOUND \
               "EXIT STATUS" "BACKING UP" EXAMPLES; do
  grep -qx "$section" <<<"$shown" || fail "no section $section"
done
variables=$(grep -o 'VANTORIK_[A-Z_]*' "$repo/README.md" | sort -u)
[ -n "$variables" ] || fail "the README names no variable"
for variable in $variables; do
  case "$variable" in
    # One drive or the range: the page names the range, "VANTORIK_DRIVE_A ... VANTORIK_DRIVE_Z".
    VANTORIK_DRIVE_ | VANTORIK_DRIVE_?) variable="VANTORIK_DRIVE_A ... VANTORIK_DRIVE_Z" ;;
  esac
  grep -qF "$variable" <<<"$shown" || fail "the manual page does not name $variable"
done
for file in VK5-S001 VK5-S002 VKX-L001 VKX-L002 VK5-S005 failed-prints LPT1.TXT; do
  grep -qF "$file" <<<"$shown" || fail "the manual page does not name the file $file"
done
# The export's page: clean, shown, and naming every option its --help names.
export_page="$repo/doc/vantorik-export.1"
warnings=$(groff -ww -z -man "$export_page" 2>&1) || fail "groff failed on vantorik-export.1: $warnings"
[ -z "$warnings" ] || fail "groff warns on vantorik-export.1: $warnings"
shown=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$export_page" 2>/dev/null) || fail "man -l vantorik-export.1"
for option in --shell --from --thru --id --match --what --format --output --chart --help --version; do
  grep -qF -- "$option" <<<"$shown" || fail "vantorik-export(1) does not name $option"
done
echo "manual page: ok"
