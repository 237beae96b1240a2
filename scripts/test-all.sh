#!/usr/bin/env bash
# Sets everything up and runs every test: a normal build, the batch program
# built without the windows, a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded fuzz run of the data file reader.
# Each build is a preset of CMakePresets.json, in the preset's own folder.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

echo "== normal build"
scripts/setup.sh dev
ctest --preset dev -j "$jobs"

echo "== batch program without the windows"
scripts/setup.sh nogui
ctest --preset nogui -j "$jobs"
if ldd build-nogui/bin/tessaline | grep -E 'libQt6(Widgets|PrintSupport)'; then
    echo "build-nogui/bin/tessaline links Qt Widgets or Qt PrintSupport" >&2
    exit 1
fi

echo "== sanitizer build"
scripts/setup.sh asan
ctest --preset asan -j "$jobs"

echo "== fuzzing the data file reader"
scripts/setup.sh fuzz
scripts/fuzz.sh build-fuzz "${FUZZ_SECONDS:-60}"
