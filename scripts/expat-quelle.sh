#!/bin/sh
# Fetches Debian's expat source package into ZIEL/expat-* and prints that
# folder. apt works with directories of its own under ZIEL, so the
# machine's apt setup stays as it is. The source is never committed.
#   scripts/expat-quelle.sh ZIEL
set -eu
ziel="$1"
vorhanden=$(find "$ziel/quelle" -maxdepth 1 -type d -name 'expat-*' 2>/dev/null | head -1)
if [ -n "$vorhanden" ]; then
    echo "$vorhanden"
    exit 0
fi
command -v dpkg-source >/dev/null || {
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dpkg-dev >&2
}
mkdir -p "$ziel/lists/partial" "$ziel/archives/partial" "$ziel/quelle"
echo "deb-src http://deb.debian.org/debian bookworm main" > "$ziel/sources.list"
set -- -o Dir::Etc::SourceList="$ziel/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$ziel/lists" -o Dir::Cache="$ziel" \
    -o Dir::Cache::archives="$ziel/archives" -o APT::Sandbox::User=root
apt-get "$@" update -qq >&2
(cd "$ziel/quelle" && apt-get "$@" source -qq expat >/dev/null 2>&1)
quelle=$(find "$ziel/quelle" -maxdepth 1 -type d -name 'expat-*' | head -1)
# Debian's 2.5.0 CMake configuration leaves these two switches without a
# value; without them the DTD support (internal entities, the guard
# against entity amplification) is off.
sed -i -e 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' \
    -e 's/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' \
    "$quelle/expat/expat_config.h.cmake"
echo "$quelle"
