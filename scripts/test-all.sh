#!/usr/bin/env bash
# Sets everything up and runs every test: a normal build, the batch program
# built without the windows, a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded fuzz run of the data file reader.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

echo "== normal build"
scripts/setup.sh build
(cd build && ctest --output-on-failure -j "$jobs")

echo "== batch program without the windows"
scripts/setup.sh build-nogui -DTESSALINE_GUI=OFF -DTESSALINE_BENCH=OFF
(cd build-nogui && ctest --output-on-failure -j "$jobs")
if ldd build-nogui/bin/tessaline | grep -E 'libQt6(Widgets|PrintSupport)'; then
    echo "build-nogui/bin/tessaline links Qt Widgets or Qt PrintSupport" >&2
    exit 1
fi

echo "== sanitizer build"
scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSALINE_SANITIZE=ON -DTESSALINE_BENCH=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure -j "$jobs")

echo "== fuzzing the data file reader"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSALINE_FUZZ=ON -DTESSALINE_GUI=OFF
cmake --build build-fuzz
scripts/fuzz.sh build-fuzz "${FUZZ_SECONDS:-60}"
