#!/usr/bin/env bash
# Sets up and builds vartelix on a Debian machine.
#
#   ./setup.sh          install what is missing, build into build/
#   ./setup.sh test     install what is missing, build with AddressSanitizer and
#                       UndefinedBehaviorSanitizer into build-test/, run every test
#   ./setup.sh bench    install what is missing (and Cairo, for comparison), build
#                       the benchmarks into build-bench/ and run them
#   ./setup.sh windows  install what is missing (the MinGW-w64 cross compilers and
#                       Wine, 64- and 32-bit), build vartelix.dll and vartelix-run.exe
#                       for 32- and 64-bit Windows into build-windows/ and check
#                       them under Wine
#
# Packages are installed with apt-get when run as root; otherwise the command
# to run is printed and the script goes on with what the machine has.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-build}
packages=(build-essential cmake ninja-build pkg-config python3 python3-venv
          python3-numpy python3-pil
          libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev libgtest-dev
          fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra)
[ "$mode" = bench ] && packages+=(libbenchmark-dev libcairo2-dev)
if [ "$mode" = windows ]; then
  # The cross build needs none of the software platform's libraries; the
  # command-line host writes its PNG pictures with MinGW-w64's zlib.
  packages=(cmake ninja-build python3 g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev
            wine wine64 wine32:i386 fonts-wine fonts-liberation2 fonts-dejavu-core)
  # wine32 is an i386 package: the architecture must be known before the
  # package lists are read.
  if ! dpkg --print-foreign-architectures | grep -qx i386 && [ "$(id -u)" = 0 ]; then
    dpkg --add-architecture i386
  fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    # Another apt run on the machine holds the lock for a while at most.
    apt_opts=(-o DPkg::Lock::Timeout=600)
    # Wine recommends sound, camera and 3D libraries that a headless run never loads.
    [ "$mode" = windows ] && apt_opts+=(--no-install-recommends)
    apt-get "${apt_opts[@]}" update -qq || true
    apt-get "${apt_opts[@]}" install -y -qq "${missing[@]}"
  else
    echo "Missing packages; install them with:" >&2
    if [ "$mode" = windows ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
      echo "  sudo dpkg --add-architecture i386 && sudo apt-get update" >&2
    fi
    echo "  sudo apt-get install -y ${missing[*]}" >&2
  fi
fi

jobs=$(nproc 2>/dev/null || echo 2)
case "$mode" in
  build)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARTELIX_TESTS=OFF
    cmake --build build -j "$jobs"
    ;;
  test)
    # The tests run on the system's interpreter, the one whose packages
    # (NumPy, Pillow) are installed above, whatever python3 comes first on PATH.
    python=()
    [ -x /usr/bin/python3 ] && python=(-DPython3_EXECUTABLE=/usr/bin/python3)
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARTELIX_SANITIZE=ON "${python[@]}"
    cmake --build build-test -j "$jobs"
    # Any sanitizer report ends its process with a failure, so ctest fails with it.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    ctest --test-dir build-test --output-on-failure -j "$jobs"
    ;;
  bench)
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARTELIX_TESTS=OFF -DVARTELIX_BENCH=ON
    cmake --build build-bench -j "$jobs"
    for b in build-bench/bench/*_bench; do [ -x "$b" ] && "$b"; done
    ;;
  windows)
    exec tests/windows/build_and_check.sh
    ;;
  *)
    echo "usage: $0 [build|test|bench|windows]" >&2
    exit 2
    ;;
esac
