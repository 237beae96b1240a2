#!/usr/bin/env bash
# Runs the data file fuzzer for a bounded time: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build-fuzz}"
seconds="${2:-60}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/* "$work"/ 2>/dev/null || true
cp examples/*.vd1 "$work"/ 2>/dev/null || true
mkdir -p fuzz/crashes
"$build_dir"/bin/fuzz_data_file -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix=fuzz/crashes/ -print_final_stats=1 "$work"
