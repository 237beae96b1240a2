#!/usr/bin/env bash
# Runs the data file fuzzer for a bounded time, then the CSV and GEDCOM import
# fuzzers for a short while each: scripts/fuzz.sh BUILD_DIR SECONDS [IMPORT_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build-fuzz}"
seconds="${2:-60}"
import_seconds="${3:-20}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/* "$work"/ 2>/dev/null || true
cp examples/*.vd1 "$work"/ 2>/dev/null || true
mkdir -p fuzz/crashes
# UndefinedBehaviorSanitizer only prints and carries on unless told to stop:
# a report must end the run as a finding, whoever calls this script.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"
# The sanitizer tests' settings (the asan test preset), with the leaks that
# system libraries keep for the life of the process left out.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
"$build_dir"/bin/fuzz_data_file -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix=fuzz/crashes/ -print_final_stats=1 "$work"

mkdir -p "$work/recent"
printf '[General]\nRecentFiles="/home/a/history.vd1", "/tmp/x\\x1b1.vd1"\n' > "$work/recent/seed"
"$build_dir"/bin/fuzz_recent_files -max_total_time="$import_seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix=fuzz/crashes/ -print_final_stats=1 "$work/recent"

for reader in csv gedcom; do
    mkdir -p "$work/$reader"
    cp fuzz/corpus-"$reader"/* "$work/$reader"/
    "$build_dir"/bin/fuzz_"$reader"_import -max_total_time="$import_seconds" -max_len=16384 \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix=fuzz/crashes/ -print_final_stats=1 \
        "$work/$reader"
done
