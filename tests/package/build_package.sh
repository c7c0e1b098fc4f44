#!/usr/bin/env bash
# Builds the Debian package of a build folder with CPack, as the README says, into a
# folder of its own (the package tests look at it there).
set -euo pipefail
build=${1:?the build folder}
out=${2:?the folder the package goes to}
rm -rf "$out"
mkdir -p "$out"
# CPack stages the installation and runs dpkg-shlibdeps in its own folder under out, so the
# build folder is left as it was for the tests that run beside this one.
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
}
debs=("$out"/vantorik_*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || {
  echo "FAIL: not one package in $out: $(ls "$out")" >&2
  exit 1
}
echo "package: built ${debs[0]##*/}"
