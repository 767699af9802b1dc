#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, and only those that
# are missing, so a second run is quick and needs no network.
set -euo pipefail

packages=(
    # toolchain
    g++ cmake ninja-build pkg-config make
    # the layering check in the test suite (scripts/check-layers.py)
    python3
    # engine
    libcurl4-openssl-dev libssl-dev ca-certificates
    # window; its English compiled at build time (the CMake functions and lrelease), and Qt's
    # own Russian texts for its dialogs when the interface is Russian
    qt6-base-dev qt6-qpa-plugins fonts-dejavu-core qt6-tools-dev qt6-l10n-tools
    qt6-translations-l10n
    # tests: GoogleTest, local HTTP(S) stand-ins, certificates made at test time, GUI under Xvfb
    libgtest-dev libgmock-dev libcpp-httplib-dev openssl xvfb xauth
    # benchmarks and fuzzing
    libbenchmark-dev libxml2-dev libgumbo-dev clang libclang-rt-14-dev
    # desktop integration and the Debian package: the icon drawn at each size, the SVG icon
    # engine the window loads it with, the validators, dpkg-shlibdeps, and `file` for the check
    librsvg2-bin libqt6svg6 desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
