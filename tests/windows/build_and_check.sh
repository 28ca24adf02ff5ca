#!/usr/bin/env bash
# Builds vartelix.dll and vartelix-run.exe for 32- and 64-bit Windows into
# build-windows/win32 and build-windows/win64, then checks them: the export
# tables, the 32-bit stdcall argument sizes, every reference scene under Wine
# with each DLL, a script of bad input that must run to its end, PNG pictures,
# and the README's Windows examples as written.
#
# Run by ./setup.sh windows, which installs the compilers and Wine first.
# Wine runs headless (its null display driver: memory device contexts need no
# X server) in its own prefix, build-windows/wine-prefix.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-windows
jobs=$(nproc 2>/dev/null || echo 2)
failed=()

for arch in i686 x86_64; do
  dir=$out/$([ $arch = i686 ] && echo win32 || echo win64)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$dir" >/dev/null
  cmake --build "$dir" -j "$jobs"
done

export WINEPREFIX=$out/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== making the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
fi
# The prefix's settings, imported again whenever they change.
if ! cmp -s tests/windows/wine-prefix.reg "$WINEPREFIX/vartelix.reg"; then
  wine regedit /S "$(winepath -w tests/windows/wine-prefix.reg)" >/dev/null 2>&1
  wineserver --wait || true
  cp tests/windows/wine-prefix.reg "$WINEPREFIX/vartelix.reg"
fi

# A Wine that cannot start a program would make every scene wait for its
# timeout: one call with each build first.
for bits in 32 64; do
  if ! said=$(timeout 120 wine "$out/win$bits/vartelix-run.exe" -e "GetPixelEx 0 0" 2>&1) ||
     [[ "$said" != *"GetPixelEx 0 0 -> -1"* ]]; then
    echo "Wine cannot run the $bits-bit vartelix-run.exe: $said"
    echo "windows: 0 passed, 1 failed"
    exit 1
  fi
done

echo "== export tables"
python3 tests/windows/check_exports.py "$out/win32" "$out/win64" || failed+=(exports)

for bits in 32 64; do
  echo "== reference scenes under Wine, $bits-bit vartelix.dll"
  python3 tests/windows/wine_scenes.py -q -j "$jobs" --exe "$out/win$bits/vartelix-run.exe" \
          --expect tests/windows/wine_scenes.txt || failed+=("scenes-$bits")
done

for bits in 32 64; do
  echo "== bad input under Wine, $bits-bit vartelix.dll"
  python3 tests/windows/bad_input.py "$out/win$bits/vartelix-run.exe" || failed+=("bad-input-$bits")
done

for bits in 32 64; do
  echo "== PNG pictures under Wine, $bits-bit vartelix-run.exe"
  python3 tests/windows/png_pictures.py "$out/win$bits/vartelix-run.exe" || failed+=("png-$bits")
done

for bits in 32 64; do
  echo "== the README's Windows examples, $bits-bit"
  python3 tests/windows/readme_examples.py "$out/win$bits" || failed+=("readme-$bits")
done

# Nine checks: the export tables, and the scenes, the bad input, the PNG
# pictures and the README's examples with each build.
echo "windows: $((9 - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
