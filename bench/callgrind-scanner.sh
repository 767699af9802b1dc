#!/usr/bin/env bash
# Instructions per parse of the scanner benchmarks, counted by valgrind's callgrind over the
# timed code alone: each benchmark keeps what it times in a function of its own (Timed...), and
# callgrind collects only inside it (--toggle-collect), so page making, set-up and the benchmark
# library's own loop are not counted. Instruction counts do not depend on the machine's load,
# which on a shared machine makes them the figure to compare; the total is divided by the calls
# of the timed function.
#
#   bench/callgrind-scanner.sh [BUILD_DIR] [--functions N]
#
# BUILD_DIR is a release build with the benchmarks (make bench: build/release). --functions N
# also lists the N functions with the largest cost per parse of the whole scanner path
# (BM_Scanner), inclusive and self, for a breakdown by stage.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
functions=0
while [ $# -gt 0 ]; do
    case "$1" in
    --functions) functions="$2"; shift 2 ;;
    *) build="$1"; shift ;;
    esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# program | benchmark | timed function | what the row measures
cases=(
    "bench_scanner|BM_Scanner/1048576|TimedScanner|Ortelan, the whole path: bytes → Parse → all events (no-op handlers)"
    "bench_scanner|BM_ScannerParseOnly/1048576|TimedParseOnly|Ortelan, Parse alone"
    "bench_scanner|BM_ScannerLoadOnly/1048576|TimedLoadOnly|Ortelan, loading alone (bytes → the scanner's text)"
    "bench_scanner|BM_LibXml2Sax/1048576|TimedLibXml2|libxml2 HTML SAX push parser"
    "bench_scanner|BM_Gumbo/1048576|TimedGumbo|Gumbo (tree built and freed)"
    "bench_content|BM_ContentPass/CKModelcars|TimedContentPass|content pass, CK-Modelcars page (div blocks, 1 MiB)"
    "bench_content|BM_ContentPass/Ritmonexx|TimedContentPass|content pass, Ritmonexx page (table cells, 1 MiB)"
)

# The collected instructions divided by the calls of the timed function: callgrind writes each
# function's name once, with its number, and later only the number.
per_call() {
    awk -v name="$2" '
        /^totals:/ { total = $2 }
        /^c?fn=/ {
            id = $1; sub(/^c?fn=/, "", id)
            if (index($0, name) > 0) { wanted[id] = 1 }
            calling = /^cfn=/ && (id in wanted)
        }
        /^calls=/ && calling { split($1, c, "="); calls += c[2]; calling = 0 }
        END { if (calls > 0) printf "%.1f %d\n", total / calls / 1e6, calls; else print "? 0" }
    ' "$1"
}

printf '| path over the same 1 MiB page | M instructions per parse | calls |\n|---|---|---|\n'
for entry in "${cases[@]}"; do
    IFS='|' read -r program benchmark timed label <<<"$entry"
    out="$work/$timed-${benchmark//\//_}.out"
    # Five repetitions of at least one call each, whatever callgrind's slowdown: the first call's
    # start-up (buffers reaching their size) weighs a fifth at most.
    valgrind --tool=callgrind --toggle-collect="*$timed(*" --callgrind-out-file="$out" \
        "$build/bench/$program" --benchmark_filter="^$benchmark\$" --benchmark_min_time=0.01 \
        --benchmark_repetitions=5 >/dev/null 2>&1
    read -r millions calls < <(per_call "$out" "$timed(")
    printf '| %s | %s | %s |\n' "$label" "$millions" "$calls"
    if [ "$timed" = TimedScanner ] && [ "$functions" -gt 0 ]; then
        cp "$out" "$work/scanner.out"
        scanner_calls=$calls
    fi
done

# The N largest costs of one kind (inclusive or self) of the scanner's profile, per parse.
largest() {
    callgrind_annotate --inclusive="$1" --threshold=100 "$work/scanner.out" 2>/dev/null |
        awk -v calls="$scanner_calls" -v limit="$functions" '
            /^[ ]*[0-9,]+ .*\(/ && shown < limit {
                count = $1; gsub(/,/, "", count)
                sub(/^[ ]*[0-9,]+ +\([ 0-9.%]+\) +/, ""); sub(/ \[[^]]*\]$/, ""); sub(/^\?\?\?:/, "")
                if ($0 ~ /^(\.\/csu|benchmark::|main$|\(below main\)|0x|PROGRAM)/) next
                printf "%8.2f  %s\n", count / calls / 1e6, substr($0, 1, 150); shown++
            }'
}

if [ "$functions" -gt 0 ]; then
    printf '\nBM_Scanner/1048576, M instructions per parse, inclusive:\n'
    largest yes
    printf '\nself:\n'
    largest no
fi
