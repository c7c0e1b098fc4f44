#!/usr/bin/env bash
# The Debian package as apt and dpkg see it: its control fields (the version the project
# has, the run-time libraries found by dpkg-shlibdeps and the font), the files it
# installs (programs, modules, the command, the manual page, the README), all of them
# stripped, and lintian with no error.
set -euo pipefail
out=${1:?the folder the package was built in}
version=${2:?the project version}
deb=$(ls "$out"/vantorik_*.deb)
fail() { echo "FAIL: $*" >&2; exit 1; }

# ---- control fields ----
info=$(dpkg-deb --info "$deb")
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vantorik ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not the project's $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$deb" = "$out/vantorik_${version}_$(dpkg --print-architecture).deb" ] || fail "named $deb"
depends=$(field Depends)
for needed in libc6 libncursesw6 libtinfo6 libcairo2 libfontconfig1 libsdl2-2.0-0 fonts-dejavu-core; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Only run-time packages: nothing of the build or the tests.
for unwanted in -dev cmake g\\+\\+ gtest tmux poppler; do
  ! grep -qE -- "$unwanted" <<<"$depends" || fail "Depends names a build or test package: $depends"
done
grep -q '^ Description: ' <<<"$info" || fail "no Description"
grep -q '^ Maintainer: ' <<<"$info" || fail "no Maintainer"

# ---- files ----
contents=$(dpkg-deb --contents "$deb" | awk '{ print $1, $6 }')
expect_file() {
  local mode=$1 path=$2
  grep -qxF -- "$mode ./$path" <<<"$contents" || fail "no $path of mode $mode in: $contents"
}
for program in VK5-B000.EXE VK5-B002.EXE VK5-B006.EXE VK5-B010.EXE; do
  expect_file -rwxr-xr-x "usr/lib/vantorik/$program"
done
expect_file -rw-r--r-- usr/lib/vantorik/vk_pdf_printer.so
expect_file -rw-r--r-- usr/lib/vantorik/vk_audio_speaker.so
expect_file -rwxr-xr-x usr/lib/vantorik/vantorik-export
expect_file -rwxr-xr-x usr/bin/vantorik
grep -qE '^l.* \./usr/bin/vantorik-export -> \.\./lib/vantorik/vantorik-export$' \
  <<<"$(dpkg-deb --contents "$deb")" ||
  fail "no link usr/bin/vantorik-export to ../lib/vantorik/vantorik-export"
expect_file -rw-r--r-- usr/share/man/man1/vantorik.1.gz
expect_file -rw-r--r-- usr/share/man/man1/vantorik-export.1.gz
expect_file -rw-r--r-- usr/share/doc/vantorik/README.md
expect_file -rw-r--r-- usr/share/doc/vantorik/copyright
expect_file -rw-r--r-- usr/share/doc/vantorik/changelog.gz
files=$(grep -c -- "^-" <<<"$contents")
[ "$files" = 13 ] || fail "$files files, not the 13 above: $contents"

root=$(mktemp -d /tmp/vk-package.XXXXXX)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in "$root"/usr/lib/vantorik/*; do
  # Stripped: no symbol table and no debugging information, only what loading needs.
  ! readelf -S "$file" | grep -qE '\.symtab|\.debug_' || fail "${file##*/} is not stripped"
done
readelf --wide --dyn-syms "$root/usr/lib/vantorik/vk_pdf_printer.so" | grep -q ' vk_pdf_printer_create_v2$' ||
  fail "the PDF printer's module lost its entry point"
readelf --wide --dyn-syms "$root/usr/lib/vantorik/vk_audio_speaker.so" | grep -q ' vk_audio_speaker_create_v1$' ||
  fail "the audio speaker's module lost its entry point"
zcat "$root/usr/share/man/man1/vantorik.1.gz" | cmp -s - "$(dirname "$0")/../../doc/vantorik.1" ||
  fail "the package's manual page is not doc/vantorik.1"
zcat "$root/usr/share/doc/vantorik/changelog.gz" | head -1 | grep -qF "vantorik ($version)" ||
  fail "the changelog does not name version $version"

# Installing and removing run nothing but ldconfig: no user's ~/vantorik is touched.
dpkg-deb -e "$deb" "$root/DEBIAN"
for script in preinst postinst prerm postrm; do
  [ -f "$root/DEBIAN/$script" ] || continue
  other=$(grep -vxE '#!/bin/sh|set -e|if \[ "\$1" = "(configure|remove)" \]; then|[[:space:]]*ldconfig|fi|' \
            "$root/DEBIAN/$script" || true)
  [ -z "$other" ] || fail "$script does more than ldconfig: $other"
done

# ---- lintian ----
lint=$(lintian --allow-root --fail-on error "$deb" 2>&1) || fail "lintian: $lint"
echo "$lint"
echo "package contents: ok"
