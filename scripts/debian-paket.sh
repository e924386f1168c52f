#!/bin/sh
# Downloads Debian's binary package PAKET (amd64, from SUITE and its
# archive area BEREICH, main unless given) and unpacks it into
# ZIEL/inhalt/PAKET; prints that folder. apt works with directories of its
# own under ZIEL, as in debian-quelle.sh. Nothing is installed, and the
# machine's apt sources stay as they are.
#   scripts/debian-paket.sh ZIEL PAKET SUITE [BEREICH]
set -eu
mkdir -p "$1"
ziel=$(cd "$1" && pwd)
paket="$2"
suite="$3"
bereich="${4:-main}"
if [ -d "$ziel/inhalt/$paket" ]; then
    echo "$ziel/inhalt/$paket"
    exit 0
fi
mkdir -p "$ziel/lists/partial" "$ziel/archives/partial" "$ziel/deb" "$ziel/inhalt"
# The machine's own mirror: the project names none.
spiegel=$("$(dirname "$0")/debian-spiegel.sh")
echo "deb $spiegel $suite $bereich" > "$ziel/sources.list"
set -- -o Dir::Etc::SourceList="$ziel/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$ziel/lists" -o Dir::Cache="$ziel" \
    -o Dir::Cache::archives="$ziel/archives" -o APT::Sandbox::User=root \
    -o APT::Architecture=amd64
apt-get "$@" update -qq >&2
(cd "$ziel/deb" && apt-get "$@" download -qq "$paket" >/dev/null 2>&1)
dpkg-deb -x "$(find "$ziel/deb" -name "${paket}_*.deb" | head -1)" "$ziel/inhalt/$paket.tmp"
mv "$ziel/inhalt/$paket.tmp" "$ziel/inhalt/$paket"
echo "$ziel/inhalt/$paket"
