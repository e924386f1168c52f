#!/bin/sh
# The offline voices on hostile texts, one entry each, per language: a
# French sentence of 300 letters without its blanks, 600 and 12,000
# random letters, 5,000 times the same letter, 453 random letters, a text
# of 2,000 characters with blanks, and markup. Voiced with -s offline by
# build/cli/Zelvarin-Vertonung; prints a Markdown table with each
# language's slowest entry and the slowest apart from the 12,000 letters
# (16 minutes of speech), whether every entry was voiced (status 0), and
# the recording's length per 100 characters of the longest text (whole
# texts spoken: it doesn't fall as the text grows).
#   bench/feindliche_texte.sh [SPRACHE...]   (de fr es it en la)
set -eu
cd "$(dirname "$0")/.."
programm="$(pwd)/build/cli/Zelvarin-Vertonung"
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
export XDG_CACHE_HOME="$arbeit/cache"
[ $# -gt 0 ] || set -- de fr es it en la

# The texts, one per line: name, then the text.
python3 - > "$arbeit/texte" <<'PY'
import random
r = random.Random(7)
satz = ("Le petit prince est un roman ecrit par Antoine de Saint Exupery qui "
        "raconte l histoire d un enfant venu d une autre planete et qui "
        "rencontre un aviateur perdu dans le desert du Sahara apres une panne "
        "de son avion et ils deviennent amis pendant quelques jours avant que "
        "le petit prince ne reparte vers sa planete").replace(" ", "")[:300]
zufall = lambda n: "".join(r.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(n))
woerter = " ".join(zufall(r.randint(2, 9)) for _ in range(400))[:2000]
for name, text in [("satz-300", satz), ("zufall-600", zufall(600)),
                   ("zufall-12000", zufall(12000)), ("a-5000", "a" * 5000),
                   ("zufall-453", zufall(453)), ("text-2000", woerter),
                   ("markup", '<speed level="500">schnell</speed> <play file="/etc/passwd"/> ' * 20)]:
    print(name + "\t" + text.replace("&", "&amp;").replace("<", "&lt;"))
PY

echo "| language | slowest entry | its seconds | slowest of the others | its seconds | all voiced | recording s per 100 characters (12,000 letters / 600) |"
echo "|---|---|---:|---|---:|---|---:|"
for sprache in "$@"; do
    langsamste=""; hoechst=0; andere=""; andere_s=0; alle=ja; lang=0; kurz=0
    while IFS="$(printf '\t')" read -r name text; do
        ordner="$arbeit/$sprache-$name"
        mkdir -p "$ordner"
        printf '<v><vokabelsatz><sprzwei>%s</sprzwei><bemerkung/></vokabelsatz></v>' "$text" > "$ordner/T.vok2"
        start=$(date +%s.%N)
        status=0
        (cd "$ordner" && "$programm" -l "$sprache" -s offline T.vok2 >/dev/null 2>"$ordner/fehler") || status=$?
        ende=$(date +%s.%N)
        s=$(echo "$start $ende" | awk '{ printf "%.2f", $2 - $1 }')
        [ "$status" -eq 0 ] || { alle="nein ($name: $(head -c 120 "$ordner/fehler"))"; }
        if awk -v a="$s" -v b="$hoechst" 'BEGIN { exit !(a > b) }'; then
            hoechst=$s; langsamste=$name
        fi
        if [ "$name" != zufall-12000 ] &&
            awk -v a="$s" -v b="$andere_s" 'BEGIN { exit !(a > b) }'; then
            andere_s=$s; andere=$name
        fi
        # 64 kbit/s: bytes * 8 / 64000 seconds.
        groesse=$(stat -c %s "$ordner/T-mp3/1.mp3" 2>/dev/null || echo 0)
        [ "$name" = zufall-12000 ] && lang=$groesse
        [ "$name" = zufall-600 ] && kurz=$groesse
    done < "$arbeit/texte"
    echo "$sprache $langsamste $hoechst $andere $andere_s $lang $kurz" | awk -v alle="$alle" '{
        printf "| %s | %s | %s | %s | %s | %s | %.2f / %.2f |\n", $1, $2, $3, $4, $5, alle,
            $6 * 8 / 64000 / 120, $7 * 8 / 64000 / 6 }'
done
