#!/bin/sh
# Fetches Debian's expat source package into ZIEL/quelle/expat-* and
# prints that folder (see debian-quelle.sh), with its configuration
# mended. The source is never committed.
#   scripts/expat-quelle.sh ZIEL
set -eu
quelle=$("$(dirname "$0")/debian-quelle.sh" "$1" expat)
# Debian's 2.5.0 CMake configuration leaves these two switches without a
# value; without them the DTD support (internal entities, the guard
# against entity amplification) is off.
sed -i -e 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' \
    -e 's/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' \
    "$quelle/expat/expat_config.h.cmake"
echo "$quelle"
