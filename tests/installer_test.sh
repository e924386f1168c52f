#!/bin/sh
# The Windows installer under Wine, as a learner uses it: installed
# silently into a fresh prefix, its right-click commands run the way
# Explorer runs them (the program with a console of its own, the file's
# full path, started in the file's folder or elsewhere), then uninstalled
# silently. Windows-only behaviour that Wine can't show (how Explorer
# draws the menu, SmartScreen) is not tested here.
#   tests/installer_test.sh SETUP.exe PREFIX OLDER-SETUP.exe ZIP
# OLDER-SETUP.exe is an installer of an older version, for the update.
set -u
einrichtung=$1
WINEPREFIX=$2
aelter=$3
zip=$4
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
# A query that Wine's server answers with nothing for a moment is asked
# again, twice at most: an absent value stays absent.
reg_abfrage() {
    for _ in 1 2 3; do
        antwort=$("$wine" reg query "$@" </dev/null 2>/dev/null | tr -d '\r')
        [ -n "$antwort" ] && break
    done
    printf '%s\n' "$antwort"
}
reg_wert() {
    reg_abfrage "$1" /v "$2" |
        iconv -f CP850 -t UTF-8 | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# The type of the value, as "REG_SZ" or "REG_EXPAND_SZ"; nothing when absent.
reg_typ() {
    "$wine" reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *\(REG_[A-Z_]*\).*/\1/p"
}
reg_standard() {
    reg_abfrage "$1" /ve |
        iconv -f CP850 -t UTF-8 | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p'
}
# Runs a right-click command as Explorer does: COMMAND with %1 replaced by
# the file's Windows path, with a console of its own (a pseudo-terminal),
# started in folder ORDNER.
# DATEI is a Linux path, or a Windows path where it starts with "\\".
wie_explorer() {  # wie_explorer ORDNER BEFEHL DATEI
    case "$3" in
    '\\'*) windows_datei=$3 ;;
    *) windows_datei="Z:$(printf '%s' "$3" | tr '/' '\\')" ;;
    esac
    # Each "\" doubled for the shell that "script" starts.
    windows_datei=$(printf '%s' "$windows_datei" | sed 's/\\/\\\\/g')
    programm=$(printf '%s' "$2" | sed 's/^"\([^"]*\)".*/\1/')
    argumente=$(printf '%s' "$2" | sed 's/^"[^"]*" \(.*\) "%1"$/\1/')
    # shellcheck disable=SC2086
    (cd "$1" && timeout 300 script -qec "\"$wine\" \"$programm\" $argumente \"$windows_datei\"" \
        /dev/null </dev/null >/dev/null 2>&1)
}

# --- The finish page's text fits its box -------------------------------------
# The box shows 3 whole lines of about 56 characters (60 px for lines of
# 16 px in the page's own font, measured on a screenshot of the page under
# Xvfb); the text, wrapped as the page wraps it, leaves a line free.
skript="$(dirname "$0")/../installer/zelvarin-vertonung.nsi"
zeilen=$(awk '/^!define MUI_FINISHPAGE_TEXT "/,/[^\\]"$/' "$skript" |
    sed 's/^!define MUI_FINISHPAGE_TEXT "//; s/\\$//; s/"$//; s/\$\\"/"/g' |
    tr -d '\n' | sed 's/\$\\r\$\\n/\n/g' | iconv -f UTF-8 -t CP1252 |
    fold -s -w 56 | awk 'END { print NR }')
pruefe "Abschlussseite: der Text passt in sein Feld ($zeilen von 3 Zeilen, eine frei)" \
    sh -c "test '$zeilen' -ge 1 && test '$zeilen' -le 2"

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

# --- The learner's PATH, exactly as before afterwards ---------------------------
# Each case: the type before ("-": no value), the value before, the value
# after the installation, the value after the uninstallation. The
# program's folder goes in once, however the learner wrote it before; the
# uninstallation leaves the value and its type as they were, or no value
# where there was none, and takes out an entry naming the deleted folder.
lang="C:\\Werkzeuge$(printf ';C:\\Programme\\Werkzeug%s' $(seq 1 60))"
while IFS='|' read -r typ vorher nachher danach; do
    if [ "$typ" = - ]; then
        "$wine" reg delete 'HKCU\Environment' /v Path /f </dev/null >/dev/null 2>&1
    else
        "$wine" reg add 'HKCU\Environment' /v Path /t "$typ" /d "$vorher" /f \
            </dev/null >/dev/null 2>&1
    fi
    "$wine" "$einrichtung" /S </dev/null >/dev/null 2>&1
    pruefe "PATH $typ „$vorher“: Installation endet mit Status 0" test $? -eq 0
    wineserver -w
    pruefe "PATH $typ „$vorher“: nach der Installation" \
        test "$(reg_wert 'HKCU\Environment' Path)" = "$nachher"
    "$wine" "$ziel\\Deinstallieren.exe" /S </dev/null >/dev/null 2>&1
    wineserver -w
    if [ "$typ" = - ]; then
        pruefe "PATH fehlte: danach kein Wert" test -z "$(reg_typ 'HKCU\Environment' Path)"
    else
        pruefe "PATH $typ „$vorher“: danach der Wert" \
            test "$(reg_wert 'HKCU\Environment' Path)" = "$danach"
        pruefe "PATH $typ „$vorher“: danach der Typ" \
            test "$(reg_typ 'HKCU\Environment' Path)" = "$typ"
    fi
done <<FAELLE
REG_SZ|C:\\Eigenes|C:\\Eigenes;$ziel|C:\\Eigenes
REG_EXPAND_SZ|%USERPROFILE%\\bin;|%USERPROFILE%\\bin;$ziel|%USERPROFILE%\\bin;
-||$ziel|
REG_EXPAND_SZ|$lang|$lang;$ziel|$lang
REG_EXPAND_SZ|$ziel\\;C:\\X|$ziel\\;C:\\X|C:\\X
REG_EXPAND_SZ|%LOCALAPPDATA%\\Programs\\Zelvarin-Vertonung;C:\\X|%LOCALAPPDATA%\\Programs\\Zelvarin-Vertonung;C:\\X|C:\\X
REG_SZ|%LOCALAPPDATA%\\Programs\\Zelvarin-Vertonung;C:\\X|%LOCALAPPDATA%\\Programs\\Zelvarin-Vertonung;C:\\X;$ziel|%LOCALAPPDATA%\\Programs\\Zelvarin-Vertonung;C:\\X
FAELLE

# --- PATH over a learner's months -------------------------------------------------
# Installed; then the program's entry cut by a tool and Python's added;
# an update; the uninstallation leaves what the learner last had, without
# the program's entry, in its type.
"$wine" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\Tools' /f \
    </dev/null >/dev/null 2>&1
"$wine" "$einrichtung" /S </dev/null >/dev/null 2>&1
wineserver -w
python='C:\Tools;C:\Python312;C:\Python312\Scripts'
"$wine" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$python" /f \
    </dev/null >/dev/null 2>&1
"$wine" "$einrichtung" /S </dev/null >/dev/null 2>&1
wineserver -w
pruefe "PATH nach Monaten: das Update trägt den Ordner wieder ein" \
    test "$(reg_wert 'HKCU\Environment' Path)" = "$python;$ziel"
"$wine" "$ziel\\Deinstallieren.exe" /S </dev/null >/dev/null 2>&1
wineserver -w
pruefe "PATH nach Monaten: danach, was der Lernende zuletzt hatte" \
    test "$(reg_wert 'HKCU\Environment' Path)" = "$python"
pruefe "PATH nach Monaten: der Typ" \
    test "$(reg_typ 'HKCU\Environment' Path)" = REG_EXPAND_SZ

# --- A PATH of another type is left exactly as it is -----------------------------
for fall in 'REG_MULTI_SZ|C:\A\0C:\B' 'REG_DWORD|5'; do
    typ=${fall%%|*}
    "$wine" reg add 'HKCU\Environment' /v Path /t "$typ" /d "${fall#*|}" /f \
        </dev/null >/dev/null 2>&1
    vorher=$("$wine" reg query 'HKCU\Environment' /v Path </dev/null 2>&1)
    "$wine" "$einrichtung" /S </dev/null >/dev/null 2>&1
    pruefe "PATH $typ: Installation endet mit Status 4" test $? -eq 4
    wineserver -w
    pruefe "PATH $typ: nach der Installation unverändert" \
        test "$("$wine" reg query 'HKCU\Environment' /v Path </dev/null 2>&1)" = "$vorher"
    "$wine" "$ziel\\Deinstallieren.exe" /S </dev/null >/dev/null 2>&1
    wineserver -w
    pruefe "PATH $typ: nach der Deinstallation unverändert" \
        test "$("$wine" reg query 'HKCU\Environment' /v Path </dev/null 2>&1)" = "$vorher"
    pruefe "PATH $typ: das Programm ist deinstalliert" test ! -e "$programm_ordner/Zelvarin-Vertonung.exe"
done
"$wine" reg delete 'HKCU\Environment' /v Path /f </dev/null >/dev/null 2>&1

# --- Install: an older version, then this one over it, twice --------------------
"$wine" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\Eigenes' /f \
    </dev/null >/dev/null 2>&1
"$wine" "$aelter" /S </dev/null >/dev/null 2>&1
pruefe "ältere Version: Installation endet mit Status 0" test $? -eq 0
wineserver -w
pruefe "ältere Version: ihr Quelltextpaket" \
    test -f "$programm_ordner/Zelvarin-Vertonung-1.2-quelltext.tar.gz"
for mal in 2 3; do
    "$wine" "$einrichtung" /S </dev/null >/dev/null 2>&1
    pruefe "Installation $mal endet mit Status 0" test $? -eq 0
    wineserver -w
done
pruefe "das Quelltextpaket der älteren Version ist fort" \
    test ! -e "$programm_ordner/Zelvarin-Vertonung-1.2-quelltext.tar.gz"
for datei in Zelvarin-Vertonung.exe LIESMICH.txt LIZENZ.txt Deinstallieren.exe \
    lizenzen/espeak-ng.txt lizenzen/svox-pico.txt lizenzen/svox-pico-sprachdaten.txt \
    Zelvarin-Vertonung-1.3-quelltext.tar.gz; do
    pruefe "$datei installiert" test -f "$programm_ordner/$datei"
done
for angabe in OriginalFilename FileDescription ProductVersion LegalCopyright \
    "Zelvarin-Vertonung: Vokabeldateien vertonen"; do
    pruefe "Versionsangabe $angabe" \
        sh -c "strings -el '$programm_ordner/Zelvarin-Vertonung.exe' | grep -qxF '$angabe'"
done
pruefe "LIESMICH beginnt mit einer Bytereihenfolge-Marke (Notepad liest UTF-8)" \
    test "$(head -c 3 "$programm_ordner/LIESMICH.txt" | od -An -tx1 | tr -d ' ')" = efbbbf
pruefe "LIESMICH im ZIP ist dieselbe Datei" \
    sh -c "unzip -p '$zip' '*/LIESMICH.txt' | cmp -s - '$programm_ordner/LIESMICH.txt'"
pruefe "das Programm hat ein Symbol" \
    sh -c "x86_64-w64-mingw32-windres -i '$programm_ordner/Zelvarin-Vertonung.exe' -O rc | grep -q 'ICON'"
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
pruefe "Menü langsam" test "$(reg_wert "$menue\\ZelvarinVertonenLangsam" MUIVerb)" = "Langsam vertonen"
pruefe "Menü langsam ohne Internet" \
    test "$(reg_wert "$menue\\ZelvarinVertonenLangsamOffline" MUIVerb)" = "Langsam vertonen ohne Internet"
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
    pruefe "Langsam vertonen $titel" test \
        "$(reg_standard "$menue\\ZelvarinVertonenLangsam\\shell\\$schluessel\\command")" = \
        "\"$ziel\\Zelvarin-Vertonung.exe\" -l $code -s langsam \"%1\""
    pruefe "Langsam vertonen ohne Internet $titel" test \
        "$(reg_standard "$menue\\ZelvarinVertonenLangsamOffline\\shell\\$schluessel\\command")" = \
        "\"$ziel\\Zelvarin-Vertonung.exe\" -l $code -s offline-langsam \"%1\""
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
# Slowly, from the menu: the same links, each recording longer than at
# normal speed (a constant bit rate: the size tells the length).
langsam_fr=$(reg_standard "$menue\\ZelvarinVertonenLangsamOffline\\shell\\2fr\\command")
mkdir -p "$arbeit/Langsam"
printf '%s' "$vokabeln" >"$arbeit/Langsam/Lektion 1.vok2"
wie_explorer "$arbeit/anderswo" "$langsam_fr" "$arbeit/Langsam/Lektion 1.vok2"
pruefe "langsam ohne Internet: Links" \
    grep -qF '<bemerkung>Tier###Lektion 1-mp3/2.mp3</bemerkung>' "$arbeit/Langsam/Lektion 1.vok2"
groesse() { stat -c %s "$1" 2>/dev/null || echo 0; }
normal=$(groesse "$arbeit/Kurs A/Lektion 1-mp3/2.mp3")
pruefe "langsam ohne Internet: länger gesprochen" \
    test "$normal" -gt 0 -a "$(groesse "$arbeit/Langsam/Lektion 1-mp3/2.mp3")" -gt \
    "$((normal * 12 / 10))"
rm -rf "$arbeit/Langsam"
wie_explorer "$arbeit/anderswo" "$entfernen" "$datei"
pruefe "Vertonungslinks entfernen: Bemerkung wie vorher" \
    grep -qF '<bemerkung>Tier</bemerkung>' "$datei"
# French speaks from the data inside the program: nothing is unpacked.
pruefe "Französisch ohne Internet packt nichts aus" \
    sh -c "! ls -d '$lokal/Zelvarin-Vertonung/'*/espeak-ng-data >/dev/null 2>&1"

# --- A school server's share and a folder past 260 characters -----------------
# Wine maps \\SERVER\SHARE to dosdevices/unc/SERVER/SHARE. Explorer hands
# such files over as they are, a deep one with the "\\?\" prefix.
mkdir -p "$WINEPREFIX/dosdevices/unc/schulserver" "$arbeit/Klasse 7b"
ln -sfn "$arbeit" "$WINEPREFIX/dosdevices/unc/schulserver/tausch"
tief="$arbeit/Klasse 7b"
while [ ${#tief} -lt 300 ]; do tief="$tief/Lektionen-fuer-das-ganze-Schuljahr"; done
mkdir -p "$tief"
for fall in unc tief; do
    if [ $fall = unc ]; then
        ordner="$arbeit/Klasse 7b"
        datei_windows='\\schulserver\tausch\Klasse 7b\Lektion 3.vok2'
    else
        ordner=$tief
        datei_windows="\\\\?\\Z:$(printf '%s' "$tief" | tr '/' '\\')\\Lektion 3.vok2"
    fi
    printf '%s' "$vokabeln" >"$ordner/Lektion 3.vok2"
    wie_explorer "$arbeit/anderswo" "$offline_fr" "$datei_windows"
    pruefe "$fall: Aufnahmen" test -f "$ordner/Lektion 3-mp3/2.mp3"
    pruefe "$fall: Links ohne Ordner" \
        grep -qF '<bemerkung>Tier###Lektion 3-mp3/2.mp3</bemerkung>' "$ordner/Lektion 3.vok2"
    wie_explorer "$arbeit/anderswo" "$entfernen" "$datei_windows"
    pruefe "$fall: Vertonungslinks entfernt" \
        grep -qF '<bemerkung>Tier</bemerkung>' "$ordner/Lektion 3.vok2"
done

# --- An update while the program runs (its window still open) -------------------
# The silent installation fails instead of keeping the old program; once
# the program has ended, it goes through.
printf '%s' "$vokabeln" >"$datei"
programm_vorher=$(md5sum <"$programm_ordner/Zelvarin-Vertonung.exe")
# A service that can't be reached: the program retries for some seconds.
(cd "$arbeit/Kurs A" && "$wine" "$programm_ordner/Zelvarin-Vertonung.exe" \
    -s http://127.0.0.1:9/ "Lektion 1.vok2" </dev/null >/dev/null 2>&1) &
laeufer=$!
sleep 3
"$wine" "$einrichtung" /S </dev/null >/dev/null 2>&1
pruefe "Installation bei laufendem Programm scheitert" test $? -ne 0
pruefe "das laufende Programm bleibt unverändert" \
    test "$(md5sum <"$programm_ordner/Zelvarin-Vertonung.exe")" = "$programm_vorher"
wait "$laeufer"
"$wine" "$einrichtung" /S </dev/null >/dev/null 2>&1
pruefe "danach geht die Installation durch" test $? -eq 0
wineserver -w
pruefe "nach dem Update: Menü langsam" \
    test "$(reg_standard "$menue\\ZelvarinVertonenLangsam\\shell\\1en\\command")" = \
    "\"$ziel\\Zelvarin-Vertonung.exe\" -l en -s langsam \"%1\""

# --- Uninstall silently ---------------------------------------------------------
vorher=$(cd "$arbeit" && find . -type f -exec md5sum {} + | sort)
"$wine" "$ziel\\Deinstallieren.exe" /S </dev/null >/dev/null 2>&1
wineserver -w
pruefe "Programmordner entfernt" test ! -e "$programm_ordner"
pruefe "Startmenü entfernt" test ! -e "$startmenue"
pruefe "PATH wie vor der Installation" \
    test "$(reg_wert 'HKCU\Environment' Path)" = 'C:\Eigenes'
pruefe "Apps-Eintrag entfernt" sh -c "! \"$wine\" reg query '$apps' </dev/null"
for befehl in ZelvarinVertonen ZelvarinVertonenOffline ZelvarinVertonenLangsam \
    ZelvarinVertonenLangsamOffline ZelvarinLinksEntfernen; do
    pruefe "Rechtsklick-Befehl $befehl entfernt" \
        sh -c "! \"$wine\" reg query '$menue\\$befehl' </dev/null"
done
pruefe "Daten des Programms entfernt" test ! -e "$lokal/Zelvarin-Vertonung"
pruefe "die Dateien des Lernenden bleiben" \
    test "$(cd "$arbeit" && find . -type f -exec md5sum {} + | sort)" = "$vorher"
rm -rf "$arbeit"

# --- One installation, whatever /D= said ------------------------------------------
# Installed with /D=, updated without it (the same folder), then with another
# /D= (the installation moves): one folder with the program, one PATH entry,
# one apps entry, the commands pointing at it.
"$wine" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\Eigenes' /f \
    </dev/null >/dev/null 2>&1
erster='C:\Schule\Zelvarin-Ü'
zweiter='C:\Schule\Neu'
erster_ordner="$WINEPREFIX/drive_c/Schule/Zelvarin-Ü"
zweiter_ordner="$WINEPREFIX/drive_c/Schule/Neu"
"$wine" "$einrichtung" /S "/D=$erster" </dev/null >/dev/null 2>&1
wineserver -w
"$wine" "$einrichtung" /S </dev/null >/dev/null 2>&1
pruefe "/D=: das Update ohne /D= endet mit Status 0" test $? -eq 0
wineserver -w
pruefe "/D=: das Update bleibt im gewählten Ordner" \
    test -f "$erster_ordner/Zelvarin-Vertonung.exe"
pruefe "/D=: keine zweite Installation am üblichen Ort" \
    test ! -e "$programm_ordner/Zelvarin-Vertonung.exe"
pruefe "/D=: PATH mit dem gewählten Ordner einmal" \
    test "$(reg_wert 'HKCU\Environment' Path)" = "C:\\Eigenes;$erster"
"$wine" "$einrichtung" /S "/D=$zweiter" </dev/null >/dev/null 2>&1
pruefe "anderes /D=: Installation endet mit Status 0" test $? -eq 0
wineserver -w
pruefe "anderes /D=: das Programm im neuen Ordner" \
    test -f "$zweiter_ordner/Zelvarin-Vertonung.exe"
pruefe "anderes /D=: der alte Ordner ist fort" test ! -e "$erster_ordner"
pruefe "anderes /D=: PATH nur mit dem neuen Ordner" \
    test "$(reg_wert 'HKCU\Environment' Path)" = "C:\\Eigenes;$zweiter"
pruefe "anderes /D=: ein Apps-Eintrag, im neuen Ordner" \
    test "$(reg_wert "$apps" InstallLocation)" = "$zweiter"
pruefe "anderes /D=: der Befehl zeigt auf den neuen Ordner" \
    test "$(reg_standard "$menue\\ZelvarinLinksEntfernen\\command")" = "\"$zweiter\\Zelvarin-Vertonung.exe\" -r \"%1\""
pruefe "anderes /D=: langsam zeigt auf den neuen Ordner" \
    test "$(reg_standard "$menue\\ZelvarinVertonenLangsamOffline\\shell\\3es\\command")" = \
    "\"$zweiter\\Zelvarin-Vertonung.exe\" -l es -s offline-langsam \"%1\""
"$wine" "$zweiter\\Deinstallieren.exe" /S </dev/null >/dev/null 2>&1
wineserver -w
pruefe "anderes /D=: deinstalliert" test ! -e "$zweiter_ordner"
pruefe "anderes /D=: PATH wie vorher" \
    test "$(reg_wert 'HKCU\Environment' Path)" = 'C:\Eigenes'

echo "Installationsprogramm: $bestanden passed, $gescheitert failed"
[ "$gescheitert" -eq 0 ]
