#!/usr/bin/env bash
# Runs each fuzz target of build/fuzz for FUZZ_SECONDS (default 60), one after the other.
# Seeds come from fuzz/corpus/<target>/ where there is one and, for the scanner and the plugins,
# the shops' fixture pages under tests/fixtures/ (all read only); what the fuzzer learns goes to
# build/fuzz/corpus/<target>/ and any crashing, leaking or slow input to
# build/fuzz/artifacts/<target>/. An input that takes over a second is a finding.
# Usage: scripts/run-fuzz.sh [target...]   (targets: scanner entities plugins)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scanner entities plugins)

status=0
for target in "${targets[@]}"; do
    work="build/fuzz/corpus/$target"
    artifacts="build/fuzz/artifacts/$target"
    mkdir -p "$work" "$artifacts"
    seeds=()
    [ -d "fuzz/corpus/$target" ] && seeds+=("fuzz/corpus/$target")
    case "$target" in
    scanner | plugins) seeds+=(tests/fixtures/*/) ;;
    esac
    echo "== fuzz_$target for ${seconds}s"
    if ! "build/fuzz/fuzz/fuzz_$target" "$work" "${seeds[@]}" \
        -dict="fuzz/$target.dict" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
        -max_len=16384 -artifact_prefix="$artifacts/" -print_final_stats=1; then
        echo "fuzz_$target found a fault; the input is in $artifacts/" >&2
        status=1
    fi
done
exit $status
