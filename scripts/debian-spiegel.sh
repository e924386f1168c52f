#!/bin/sh
# Prints the address of the Debian archive that this machine's apt is set
# up with (the one serving bookworm), so that the scripts fetching Debian's
# packages use the machine's own mirror and the project names none.
#   scripts/debian-spiegel.sh
set -eu
adresse=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
    awk '$2 == "bookworm" { print $1; exit }')
if [ -z "$adresse" ]; then
    echo "Kein Debian-Archiv für bookworm in der apt-Einrichtung dieses Rechners gefunden." >&2
    exit 1
fi
printf '%s\n' "${adresse%/}"
