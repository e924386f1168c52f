#!/bin/sh
# Fetches Debian's source package PAKET (from SUITE, by default bookworm)
# into ZIEL/quelle/PAKET-* and prints that folder. apt works with
# directories of its own under ZIEL, so the machine's apt setup stays as it
# is; use one ZIEL per suite. The source is never committed.
#   scripts/debian-quelle.sh ZIEL PAKET [SUITE]
set -eu
mkdir -p "$1"
ziel=$(cd "$1" && pwd)
paket="$2"
suite="${3:-bookworm}"
vorhanden=$(find "$ziel/quelle" -maxdepth 1 -type d -name "$paket-*" 2>/dev/null | head -1)
if [ -n "$vorhanden" ]; then
    echo "$vorhanden"
    exit 0
fi
command -v dpkg-source >/dev/null || {
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dpkg-dev >&2
}
mkdir -p "$ziel/lists/partial" "$ziel/archives/partial" "$ziel/quelle"
# The machine's own mirror: the project names none.
spiegel=$("$(dirname "$0")/debian-spiegel.sh")
echo "deb-src $spiegel $suite main" > "$ziel/sources.list"
set -- -o Dir::Etc::SourceList="$ziel/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$ziel/lists" -o Dir::Cache="$ziel" \
    -o Dir::Cache::archives="$ziel/archives" -o APT::Sandbox::User=root
[ -d "$ziel/lists" ] && [ -n "$(ls "$ziel/lists" 2>/dev/null | grep -v partial)" ] ||
    apt-get "$@" update -qq >&2
(cd "$ziel/quelle" && apt-get "$@" source -qq "$paket" >/dev/null 2>&1) || true
# Where the Debian changes can't be had, the upstream source that came
# with them serves (it is what they patch).
if [ -z "$(find "$ziel/quelle" -maxdepth 1 -type d -name "$paket-*")" ]; then
    original=$(find "$ziel/quelle" -maxdepth 1 -name "${paket}_*.orig.tar.*" | head -1)
    if [ -n "$original" ]; then
        # Its top folder may carry another name: it becomes PAKET-VERSION.
        version=$(basename "$original" | sed "s/^${paket}_//; s/\.orig\.tar\..*//")
        rm -rf "$ziel/quelle/auspacken"
        mkdir -p "$ziel/quelle/auspacken"
        tar -xf "$original" -C "$ziel/quelle/auspacken"
        mv "$ziel/quelle/auspacken/"* "$ziel/quelle/$paket-$version"
        rm -rf "$ziel/quelle/auspacken"
    fi
fi
find "$ziel/quelle" -maxdepth 1 -type d -name "$paket-*" | head -1
