#!/usr/bin/env bash
# Writes what ortelan-cli prints for the shops' fixture pages (and any further pages given) into
# one folder, one file per command, so that two builds can be compared byte for byte after a
# change that must not change behaviour:
#   scripts/cli-snapshot.sh build/default /tmp/before [EXTRA_PAGE...]
#   ... change, rebuild ...
#   scripts/cli-snapshot.sh build/default /tmp/after [EXTRA_PAGE...] && diff -r /tmp/before /tmp/after
# Covered: `scan` of every page in three modes; `parse` of every page by every shop, both passes,
# and of each shop's own pages in order through one plugin; `search --json` against the stand-ins,
# side by side and one after another (the status lines of the latter).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
out="$2"
shift 2
cli="$build/src/app/ortelan-cli"
standin="$build/tools/ortelan-standin"
mkdir -p "$out"

pages=(tests/fixtures/*/*.html "$@")
shops=$("$cli" shops --json | sed -E 's/.*"ID":"([^"]+)".*/\1/')

n=0
for page in "${pages[@]}"; do
    n=$((n + 1))
    name="$(printf '%04d' "$n")-$(echo "$page" | tr '/' '_')"
    {
        "$cli" scan "$page"
        "$cli" scan --replace-special-chars "$page"
        "$cli" scan --tag-char-case upper "$page"
    } >"$out/scan-$name.jsonl" 2>&1 || echo "exit $?" >>"$out/scan-$name.jsonl"
    for shop in $shops; do
        {
            "$cli" parse --shop "$shop" "$page"
            "$cli" parse --shop "$shop" --pass pagelist "$page"
        } >>"$out/parse-$name.jsonl" 2>&1 || echo "exit $?" >>"$out/parse-$name.jsonl"
    done
done

for dir in tests/fixtures/*/; do
    shop_dir=$(basename "$dir")
    for shop in $shops; do
        if [ "$(echo "$shop" | tr 'A-Z' 'a-z')" = "$shop_dir" ]; then
            "$cli" parse --shop "$shop" "$dir"search-page*.html >"$out/series-$shop.jsonl" 2>&1
            "$cli" parse --shop "$shop" --pass pagelist "$dir"search-page*.html >>"$out/series-$shop.jsonl" 2>&1
        fi
    done
done

env_file=$(mktemp)
"$standin" --env-file "$env_file" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$env_file"' EXIT
for _ in $(seq 100); do [ -s "$env_file" ] && break; sleep 0.1; done
(
    set -a
    . "$env_file"
    set +a
    # Side by side the status lines come in the order the pages arrive; one after another they
    # come in a fixed order, so that run gives them.
    "$cli" search --json porsche >"$out/search.jsonl" 2>/dev/null || echo "exit $?" >>"$out/search.jsonl"
    "$cli" search --json --sequential porsche >"$out/search-sequential.jsonl" \
        2>"$out/search-status.txt" || echo "exit $?" >>"$out/search-status.txt"
)
echo "snapshot of $(ls "$out" | wc -l) files in $out"
