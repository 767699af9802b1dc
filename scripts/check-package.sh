#!/usr/bin/env bash
# Builds the Debian package (the package preset: a release build of the two programs) and checks
# it the way a user meets it: its control fields and file list, the desktop entry and metadata
# as installed, and the installed programs started from a scratch root (`dpkg -x`), so the
# machine running the check is not changed. `make package-check` installs the tools first.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in cmake ninja rsvg-convert desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps \
    dpkg-checkbuilddeps file timeout xvfb-run; do
    if ! command -v "$tool" >/dev/null; then
        echo "check-package: $tool is missing; scripts/install-deps.sh installs it" >&2
        exit 1
    fi
done

failures=0
passed=0
ok() { echo "ok: $1"; passed=$((passed + 1)); }
fail() {
    echo "FAIL: $1" >&2
    [ $# -gt 1 ] && printf '%s\n' "$2" | sed 's/^/    /' >&2
    failures=$((failures + 1))
}

# --- the package -------------------------------------------------------------------------------
started=$SECONDS
cmake --preset package >/dev/null
cmake --build --preset package
build_seconds=$((SECONDS - started))

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
deb=build/package/ortelan_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    echo "check-package: the build made no $deb" >&2
    exit 1
fi
echo "--- $deb"
dpkg-deb --info "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = ortelan ] && ok "package name ortelan" || fail "package name: $(field Package)"
[ "$(field Version)" = "$version" ] && ok "version $version" || fail "version: $(field Version)"
for name in Maintainer Section Description; do
    [ -n "$(field "$name")" ] && ok "$name given" || fail "no $name field"
done

# What dpkg-shlibdeps finds, and what the programs load at run time without linking it.
depends=$(field Depends)
depends_names=$(sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<<"$depends")
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libqt6svg6 libcurl4 \
    ca-certificates libc6 libstdc++6; do
    if grep -Fqx "$needed" <<<"$depends_names"; then
        ok "depends on $needed"
    else
        fail "Depends lacks $needed" "$depends"
    fi
done
# Every dependency must be satisfiable here, as on any Debian 12 (the check's machine has them
# all: they are the build's own packages).
stub=$(mktemp)
printf 'Source: ortelan\n' >"$stub"
if out=$(dpkg-checkbuilddeps -d "$depends" "$stub" 2>&1); then
    ok "every dependency is installed on this Debian"
else
    fail "dependencies not satisfied here" "$out"
fi
rm -f "$stub"

# --- the files ---------------------------------------------------------------------------------
# The package holds the installed files and nothing else: no tests, libraries or headers.
app_id=$(dpkg-deb --contents "$deb" | sed -n 's|.* \./usr/share/applications/\(.*\)\.desktop$|\1|p')
expected=$(
    printf '%s\n' ./usr/bin/ortelan ./usr/bin/ortelan-cli \
        "./usr/share/applications/$app_id.desktop" \
        "./usr/share/metainfo/$app_id.metainfo.xml" \
        "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    for size in 16 22 24 32 48 64 128 256; do
        echo "./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done | LC_ALL=C sort
)
actual=$(dpkg-deb --contents "$deb" | grep -v '^d' | awk '{print $NF}')
if [ -n "$app_id" ] && [ "$(LC_ALL=C sort <<<"$expected")" = "$(LC_ALL=C sort <<<"$actual")" ]; then
    ok "files: the two programs, the desktop entry, the metadata and 9 icons of $app_id"
else
    fail "files differ from the installed set" \
        "$(diff <(LC_ALL=C sort <<<"$expected") <(LC_ALL=C sort <<<"$actual") || true)"
fi
if dpkg-deb --contents "$deb" | awk '{print $1}' | grep -Eqv '^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--)$' ||
    dpkg-deb --contents "$deb" | awk '{print $2}' | grep -qv '^root/root$'; then
    fail "files not owned by root with the usual modes" "$(dpkg-deb --contents "$deb")"
else
    ok "files owned by root, 755 for folders and programs, 644 for data"
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"
share=$root/usr/share

for program in ortelan ortelan-cli; do
    description=$(file -b "$root/usr/bin/$program")
    if [[ $description == ELF*executable*", stripped" ]]; then
        ok "$program is a stripped executable"
    else
        fail "$program: $description"
    fi
done
wrong_icons=()
for size in 16 22 24 32 48 64 128 256; do
    description=$(file -b "$share/icons/hicolor/${size}x${size}/apps/$app_id.png")
    [[ $description == "PNG image data, $size x $size,"* ]] || wrong_icons+=("${size}x${size}: $description")
done
[ ${#wrong_icons[@]} -eq 0 ] && ok "icons are PNGs of their folder's size" ||
    fail "icons of the wrong kind or size" "$(printf '%s\n' "${wrong_icons[@]}")"

# --- the desktop entry and the metadata, as installed -------------------------------------------
desktop_entry=$share/applications/$app_id.desktop
metainfo=$share/metainfo/$app_id.metainfo.xml
out=$(desktop-file-validate "$desktop_entry" 2>&1) && [ -z "$out" ] &&
    ok "desktop-file-validate: no errors, warnings or hints" ||
    fail "desktop-file-validate" "$out"
out=$(appstreamcli validate --no-net --strict --pedantic "$metainfo" 2>&1) &&
    ok "appstreamcli validate --no-net --strict: $(tail -n 1 <<<"$out")" ||
    fail "appstreamcli validate" "$out"
grep -qx "Icon=$app_id" "$desktop_entry" && grep -qx "Exec=ortelan" "$desktop_entry" &&
    grep -q "<id>$app_id</id>" "$metainfo" &&
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" &&
    grep -q "<release version=\"$version\"" "$metainfo" &&
    ok "entry, icon and metadata share the id $app_id; the metadata has release $version" ||
    fail "the desktop entry, icon and metadata disagree on the id or the release"

# --- the installed programs ---------------------------------------------------------------------
# They link only system libraries: nothing from the build tree may be on the library path.
run_env=(env -u LD_LIBRARY_PATH XDG_RUNTIME_DIR="$root/run")
mkdir -m 700 "$root/run"

if out=$("${run_env[@]}" "$root/usr/bin/ortelan-cli" shops 2>&1) && [ -n "$out" ]; then
    ok "ortelan-cli shops lists $(wc -l <<<"$out") shops"
else
    fail "ortelan-cli shops" "$out"
fi

# The window runs until `timeout` stops it (status 124) and says nothing. The offscreen platform
# announces that it ignores size hints; that line is the platform's, not the program's.
status=0
out=$("${run_env[@]}" QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/ortelan" 2>&1) || status=$?
out=$(grep -v '^This plugin does not support propagateSizeHints()$' <<<"$out" || true)
[ "$status" -eq 124 ] && [ -z "$out" ] &&
    ok "the window runs offscreen until stopped" ||
    fail "the window offscreen: exit $status" "$out"

# The same on an X server, as on a desktop, with the package's icons on the theme path.
status=0
out=$(xvfb-run -a "${run_env[@]}" XDG_DATA_DIRS="$share:/usr/share" \
    timeout 3 "$root/usr/bin/ortelan" 2>&1) || status=$?
[ "$status" -eq 124 ] && [ -z "$out" ] &&
    ok "the window runs on an X server until stopped" ||
    fail "the window on X: exit $status" "$out"

echo "package check: $passed checks passed, $failures failed" \
    "(building the package took ${build_seconds} s, the checks $((SECONDS - started - build_seconds)) s)"
[ "$failures" -eq 0 ]
