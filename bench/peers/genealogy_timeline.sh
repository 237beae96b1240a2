#!/usr/bin/env bash
# The drawn chart beside a genealogy program's timeline chart of the same people:
#   bench/peers/genealogy_timeline.sh [BUILD_DIR] [RUNS]
# Writes the 32,767 generated people as GEDCOM (those the chart draws), imports
# them into a new family tree of the genealogy program, times its Timeline Chart
# report to PDF, then `tessaline --draw people --pdf` and `--chart people --pdf`
# of the same data file, RUNS times each (3 by default), and prints the medians
# (wall clock and processor time, peak memory) and the ratios. The genealogy
# program keeps its trees and settings in a temporary folder, so the user's own
# are never touched. Without the genealogy program it says so and exits 0.
# TESSALINE_BEFORE=/path/to/an/older/tessaline adds its --draw to the same run.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
runs="${2:-3}"
peer="${GENEALOGY_PROGRAM:-gramps}"
people=32767

if ! command -v "$peer" >/dev/null 2>&1; then
    echo "The genealogy program ($peer) is not installed: no peer measurement."
    exit 0
fi
tessaline="$build/bin/tessaline"
generate="$build/bin/tessaline-generate"
for program in "$tessaline" "$generate"; do
    if [ ! -x "$program" ]; then
        echo "$program is missing: build the targets tessaline and tessaline-generate first." >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "/usr/bin/time is missing (Debian package time)." >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GRAMPSHOME="$work/home"
mkdir -p "$GRAMPSHOME"

# Runs a command under /usr/bin/time -v; prints "wall_seconds cpu_seconds peak_MiB".
timed() {
    local log="$work/time.log"
    if ! /usr/bin/time -v -o "$log" "$@" >"$work/run.log" 2>&1; then
        echo "failed: $*" >&2
        tail -20 "$work/run.log" >&2
        return 1
    fi
    awk -F': ' '
        /User time/ { cpu += $2 }
        /System time/ { cpu += $2 }
        /Elapsed \(wall clock\)/ {
            n = split($2, part, ":"); wall = 0
            for (i = 1; i <= n; ++i) { wall = wall * 60 + part[i] }
        }
        /Maximum resident set size/ { peak = $2 / 1024 }
        END { printf "%.3f %.3f %.1f\n", wall, cpu, peak }' "$log"
}

# The median of each column of timed over RUNS runs of a command.
median_of_runs() {
    local column
    : >"$work/runs"
    for _ in $(seq "$runs"); do
        timed "$@" >>"$work/runs"
    done
    for column in 1 2 3; do
        cut -d' ' -f"$column" "$work/runs" | sort -n | awk '{ v[NR] = $1 } END { printf "%s ", v[int((NR + 1) / 2)] }'
    done
    echo
}

"$generate" "$people" 0 "$work/people.vd1"
if ! exported=$("$tessaline" --export people "$work/people.csv" "$work/people.vd1" 2>&1); then
    echo "$exported" >&2
    exit 1
fi
written=$(python3 bench/peers/people_gedcom.py "$work/people.csv" "$work/people.ged")
drawn=$("$tessaline" --stats "$work/people.vd1" 2>/dev/null | awk 'NR == 2 { print $1 }')
if [ "$written" != "$drawn" ]; then
    echo "The GEDCOM file holds $written people but the chart draws $drawn." >&2
    exit 1
fi

echo "load before: $(uptime | sed 's/.*load average/load average/')"
result=$(timed "$peer" -y -q -C people -i "$work/people.ged")
read -r import_wall import_cpu import_peak <<<"$result"
echo "genealogy program: import of $written people: ${import_wall} s wall, ${import_cpu} s processor, ${import_peak} MiB (not in the ratios)"

report="name=timeline,off=pdf,of=$work/peer.pdf,filter=0,living_people=99,sortby=0,papers=A4,name_format=2"
result=$(median_of_runs "$peer" -O people -a report -p "$report")
read -r peer_wall peer_cpu peer_peak <<<"$result"
if [ ! -s "$work/peer.pdf" ]; then
    echo "The genealogy program wrote no timeline chart." >&2
    exit 1
fi
result=$(median_of_runs "$tessaline" --draw people --pdf "$work/draw.pdf" "$work/people.vd1")
read -r draw_wall draw_cpu draw_peak <<<"$result"
result=$(median_of_runs "$tessaline" --chart people --pdf "$work/chart.pdf" "$work/people.vd1")
read -r chart_wall chart_cpu chart_peak <<<"$result"
before="${TESSALINE_BEFORE:-}"
if [ -n "$before" ]; then
    result=$(median_of_runs "$before" --draw people --pdf "$work/before.pdf" "$work/people.vd1")
    read -r before_wall before_cpu before_peak <<<"$result"
fi
echo "load after: $(uptime | sed 's/.*load average/load average/')"

pages() {
    pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'
}
echo "Medians of $runs runs, $written people:"
printf '  %-36s %8s s wall %8s s processor %8s MiB  %s pages\n' \
    "genealogy program, timeline chart" "$peer_wall" "$peer_cpu" "$peer_peak" "$(pages "$work/peer.pdf")" \
    "tessaline --draw people --pdf" "$draw_wall" "$draw_cpu" "$draw_peak" "$(pages "$work/draw.pdf")" \
    "tessaline --chart people --pdf" "$chart_wall" "$chart_cpu" "$chart_peak" "$(pages "$work/chart.pdf")"
if [ -n "$before" ]; then
    printf '  %-36s %8s s wall %8s s processor %8s MiB  %s pages\n' \
        "before: --draw people --pdf" "$before_wall" "$before_cpu" "$before_peak" "$(pages "$work/before.pdf")"
    awk -v pw="$peer_wall" -v pc="$peer_cpu" -v bw="$before_wall" -v bc="$before_cpu" 'BEGIN {
        printf "  before: --draw was %.1fx faster by wall clock, %.1fx by processor time\n", pw / bw, pc / bc
    }'
fi
awk -v pw="$peer_wall" -v pc="$peer_cpu" -v dw="$draw_wall" -v dc="$draw_cpu" \
    -v cw="$chart_wall" -v cc="$chart_cpu" 'BEGIN {
        printf "  --draw  is %.1fx faster by wall clock, %.1fx by processor time\n", pw / dw, pc / dc
        printf "  --chart is %.1fx faster by wall clock, %.1fx by processor time\n", pw / cw, pc / cc
    }'
