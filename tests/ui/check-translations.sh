#!/usr/bin/env bash
# The English of the window is complete and current: lupdate reads the window's sources into a
# copy of the .ts file, which must come out unchanged (no text new, gone or moved), and lrelease
# must find every text translated. After a change of the window's texts, bring the .ts up to
# date with `cmake --build build/default --target ortelan_ui_lupdate` and translate what it adds.
# Arguments: lupdate, lrelease, the window's source folder, the .ts file.
set -euo pipefail
lupdate=$1 lrelease=$2 sources=$3 ts=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/check.ts"
"$lupdate" -silent -no-obsolete -locations none "$sources" -ts "$work/check.ts"
if ! diff -u "$ts" "$work/check.ts"; then
    echo "FAIL: $ts is not what lupdate makes of the sources (see the diff above)" >&2
    exit 1
fi
out=$("$lrelease" "$work/check.ts" -qm "$work/check.qm")
echo "$out"
if ! grep -Eq '\(([0-9]+) finished and 0 unfinished\)' <<<"$out" || grep -q 'Ignored' <<<"$out"; then
    echo "FAIL: texts without their English in $ts" >&2
    exit 1
fi
echo "ok: every text of the window has its English"
