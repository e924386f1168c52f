#!/bin/sh
# The Windows installer under Wine, as a learner uses it: installed
# silently into a fresh prefix, its right-click commands run the way
# Explorer runs them (the program with a console of its own, the file's
# full path, started in the file's folder or elsewhere), then uninstalled
# silently. Windows-only behaviour that Wine can't show (how Explorer
# draws the menu, SmartScreen) is not tested here.
#   tests/installer_test.sh SETUP.exe PREFIX
set -u
einrichtung=$1
WINEPREFIX=$2
export WINEPREFIX WINEDEBUG=-all LANG=C.UTF-8
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

bestanden=0
gescheitert=0
pruefe() {  # pruefe BESCHREIBUNG BEFEHL...
    beschreibung=$1
    shift
    if "$@" >/dev/null 2>&1; then
        bestanden=$((bestanden + 1))
    else
        gescheitert=$((gescheitert + 1))
        echo "FEHLGESCHLAGEN: $beschreibung"
    fi
}
# The value VALUE of registry key KEY, or nothing ("reg" writes in the
# console's code page).
reg_wert() {
    "$wine" reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
        iconv -f CP850 -t UTF-8 | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
reg_standard() {
    "$wine" reg query "$1" /ve </dev/null 2>/dev/null | tr -d '\r' |
        iconv -f CP850 -t UTF-8 | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p'
}
# Runs a right-click command as Explorer does: COMMAND with %1 replaced by
# the file's Windows path, with a console of its own (a pseudo-terminal),
# started in folder ORDNER.
wie_explorer() {  # wie_explorer ORDNER BEFEHL DATEI
    windows_datei="Z:$(printf '%s' "$3" | tr '/' '\\')"
    programm=$(printf '%s' "$2" | sed 's/^"\([^"]*\)".*/\1/')
    argumente=$(printf '%s' "$2" | sed 's/^"[^"]*" \(.*\) "%1"$/\1/')
    # shellcheck disable=SC2086
    (cd "$1" && timeout 300 script -qec "\"$wine\" \"$programm\" $argumente \"$windows_datei\"" \
        /dev/null </dev/null >/dev/null 2>&1)
}

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
"$wine" wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
lokal="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local"
programm_ordner="$lokal/Programs/Zelvarin-Vertonung"
startmenue="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zelvarin-Vertonung"
menue='HKCU\Software\Classes\SystemFileAssociations\.vok2\shell'
apps='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvarin-Vertonung'
ziel='C:\users\'"$(id -un)"'\AppData\Local\Programs\Zelvarin-Vertonung'

# --- Install, twice (a new version over an old one) ---------------------------
# The learner's own PATH: first one too long for the installer to change
# without loss (it stays as it is), then a short one (kept, and the
# program's folder added once).
lang="C:\\Werkzeuge$(printf ';C:\\Programme\\Werkzeug%s' $(seq 1 60))"
"$wine" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$lang" /f \
    </dev/null >/dev/null 2>&1
"$wine" "$einrichtung" /S </dev/null >/dev/null 2>&1
pruefe "Installation 1 endet mit Status 0" test $? -eq 0
wineserver -w
pruefe "ein langer PATH bleibt unverändert" test "$(reg_wert 'HKCU\Environment' Path)" = "$lang"
"$wine" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\Eigenes' /f \
    </dev/null >/dev/null 2>&1
for mal in 2 3; do
    "$wine" "$einrichtung" /S </dev/null >/dev/null 2>&1
    pruefe "Installation $mal endet mit Status 0" test $? -eq 0
    wineserver -w
done
for datei in Zelvarin-Vertonung.exe LIESMICH.txt LIZENZ.txt Deinstallieren.exe \
    lizenzen/espeak-ng.txt Zelvarin-Vertonung-1.3-quelltext.tar.gz; do
    pruefe "$datei installiert" test -f "$programm_ordner/$datei"
done
for angabe in OriginalFilename FileDescription ProductVersion LegalCopyright \
    "Zelvarin-Vertonung: Vokabeldateien vertonen"; do
    pruefe "Versionsangabe $angabe" \
        sh -c "strings -el '$programm_ordner/Zelvarin-Vertonung.exe' | grep -qxF '$angabe'"
done
pruefe "Startmenü: LIESMICH" test -f "$startmenue/LIESMICH.lnk"
pruefe "Startmenü: Deinstallieren" test -f "$startmenue/Zelvarin-Vertonung deinstallieren.lnk"
pruefe "PATH: der eigene Eintrag und der Programmordner einmal" \
    test "$(reg_wert 'HKCU\Environment' Path)" = "C:\\Eigenes;$ziel"
pruefe "Apps: Name" test "$(reg_wert "$apps" DisplayName)" = "Zelvarin-Vertonung"
pruefe "Apps: Version" test "$(reg_wert "$apps" DisplayVersion)" = "1.3"
pruefe "Apps: Herausgeber" test -n "$(reg_wert "$apps" Publisher)"
pruefe "Apps: Größe" test -n "$(reg_wert "$apps" EstimatedSize)"
pruefe "Apps: Ordner" test "$(reg_wert "$apps" InstallLocation)" = "$ziel"
pruefe "Apps: Deinstallieren" test "$(reg_wert "$apps" UninstallString)" = "\"$ziel\\Deinstallieren.exe\""
leise=$(reg_wert "$apps" QuietUninstallString)
pruefe "Apps: leise Deinstallieren" test "$leise" = "\"$ziel\\Deinstallieren.exe\" /S"

# --- The right-click commands ---------------------------------------------------
pruefe "Menü Vertonen" test "$(reg_wert "$menue\\ZelvarinVertonen" MUIVerb)" = "Vertonen"
pruefe "Menü ohne Internet" test "$(reg_wert "$menue\\ZelvarinVertonenOffline" MUIVerb)" = "Vertonen ohne Internet"
for sprache in 1en:en:Englisch 2fr:fr:Französisch 3es:es:Spanisch 4it:it:Italienisch \
    5la:la:Latein 6ru:ru:Russisch 7de:de:Deutsch; do
    schluessel=${sprache%%:*}
    rest=${sprache#*:}
    code=${rest%%:*}
    titel=${rest#*:}
    pruefe "Vertonen $titel" test \
        "$(reg_standard "$menue\\ZelvarinVertonen\\shell\\$schluessel\\command")" = \
        "\"$ziel\\Zelvarin-Vertonung.exe\" -l $code \"%1\""
    pruefe "Vertonen ohne Internet $titel" test \
        "$(reg_standard "$menue\\ZelvarinVertonenOffline\\shell\\$schluessel\\command")" = \
        "\"$ziel\\Zelvarin-Vertonung.exe\" -l $code -s offline \"%1\""
    pruefe "Titel $titel" test \
        "$(reg_wert "$menue\\ZelvarinVertonen\\shell\\$schluessel" MUIVerb)" = "$titel"
done
entfernen=$(reg_standard "$menue\\ZelvarinLinksEntfernen\\command")
pruefe "Vertonungslinks entfernen" test "$entfernen" = "\"$ziel\\Zelvarin-Vertonung.exe\" -r \"%1\""
pruefe "die Zuordnung von .vok2 bleibt unberührt" \
    sh -c "! \"$wine\" reg query 'HKCU\\Software\\Classes\\.vok2' </dev/null"

# Run as Explorer runs them, on a file whose name has a blank: started in
# the file's folder and in another one, the links are the bare ones.
arbeit=$(mktemp -d)
mkdir -p "$arbeit/Kurs A" "$arbeit/anderswo"
datei="$arbeit/Kurs A/Lektion 1.vok2"
vokabeln='<v><vokabelsatz><sprzwei>chat</sprzwei><bemerkung/></vokabelsatz><vokabelsatz><sprzwei>chien</sprzwei><bemerkung>Tier</bemerkung></vokabelsatz></v>'
offline_fr=$(reg_standard "$menue\\ZelvarinVertonenOffline\\shell\\2fr\\command")
for start in "$arbeit/Kurs A" "$arbeit/anderswo"; do
    printf '%s' "$vokabeln" >"$datei"
    rm -rf "$arbeit/Kurs A/Lektion 1-mp3"
    wie_explorer "$start" "$offline_fr" "$datei"
    pruefe "ohne Internet aus $(basename "$start"): Aufnahmen" \
        test -f "$arbeit/Kurs A/Lektion 1-mp3/2.mp3"
    pruefe "ohne Internet aus $(basename "$start"): Links ohne Ordner" \
        grep -qF '<bemerkung>Tier###Lektion 1-mp3/2.mp3</bemerkung>' "$datei"
    pruefe "ohne Internet aus $(basename "$start"): nichts im Startordner" \
        test ! -e "$arbeit/anderswo/Lektion 1-mp3"
done
wie_explorer "$arbeit/anderswo" "$entfernen" "$datei"
pruefe "Vertonungslinks entfernen: Bemerkung wie vorher" \
    grep -qF '<bemerkung>Tier</bemerkung>' "$datei"
pruefe "die eingebaute Stimme wurde ausgepackt" test -d "$lokal/Zelvarin-Vertonung"

# --- Uninstall silently ---------------------------------------------------------
vorher=$(cd "$arbeit" && find . -type f -exec md5sum {} + | sort)
"$wine" "$ziel\\Deinstallieren.exe" /S </dev/null >/dev/null 2>&1
wineserver -w
pruefe "Programmordner entfernt" test ! -e "$programm_ordner"
pruefe "Startmenü entfernt" test ! -e "$startmenue"
pruefe "PATH wie vor der Installation" \
    test "$(reg_wert 'HKCU\Environment' Path)" = 'C:\Eigenes'
pruefe "Apps-Eintrag entfernt" sh -c "! \"$wine\" reg query '$apps' </dev/null"
pruefe "Rechtsklick-Befehle entfernt" \
    sh -c "! \"$wine\" reg query '$menue\\ZelvarinVertonen' </dev/null"
pruefe "Daten des Programms entfernt" test ! -e "$lokal/Zelvarin-Vertonung"
pruefe "die Dateien des Lernenden bleiben" \
    test "$(cd "$arbeit" && find . -type f -exec md5sum {} + | sort)" = "$vorher"
rm -rf "$arbeit"

echo "Installationsprogramm: $bestanden passed, $gescheitert failed"
[ "$gescheitert" -eq 0 ]
