/*
 * Prints the tool's help: a version line, then a fixed German text kept as a constant array of
 * lines. The text is separate from the option parsing, so a changed option has to be changed here
 * by hand as well.
 */
#include "cli/hilfe.h"

namespace zv {
namespace {

// One entry per line; blanks at either end are part of the line.
constexpr const char* kHilfetext[] = {
    "",
    "",
    "Beschreibung der Eingabeparameter:",
    "",
    "-h: zeigt diese Hilfe an",
    "",
    "-l: Wahl der Ausgabesprache, z.B ",
    "    en für Englisch",
    "    de für Deutsch",
    "    fr für Französisch",
    "    es für Spanisch",
    "    Ohne diesen Parameter wird die Zielsprache Englisch gewählt.",
    "        ",
    "-r: löscht alle vorhandenen Links auf Vertonungsfiles im vok2-File. Die "
    "Vertonungsfiles selbst bleiben unverändert ",
    "    und müssen ggf. manuell gelöscht werden.",
    "    Die Option erlaubt, ein korruptes File wieder in der Urzustand "
    "zurückzuversetzen und dann neu zu vertonen. ",
    "    ",
    "Name des *.vok2-Eingabefiles. Diesen Namen sicherheitshalber",
    "in Anführungszeichen setzen, damit Leerzeichen erlaubt sind",
    "",
    "--------------",
    "Beispiele zum Aufruf, das File Zelvarin-Vertonung.exe muss sich ",
    "im selben Verzeichnis wie Testfile.vok2 befinden:",
    "",
    "Zelvarin-Vertonung.exe -h",
    "Zelvarin-Vertonung.exe \"Testfile.vok2\"",
    "Zelvarin-Vertonung.exe -l fr \"Testfile.vok2\"",
    "Zelvarin-Vertonung.exe -r \"Testfile.vok2\"",
    "",
    "Als Ergebnis werden in einem Unterverzeichnis Testfile-mp3 ",
    "Sprachdateien angelegt.",
    "\"Testfile.vok2\" wird nach \"Testfile ohne Audio.vok2\" umbenannt.",
    "Ein neues File \"Testfile mit Audio.vok2\" wird erstellt und",
    "gleichzeitig nach \"Testfile.vok2\" kopiert.",
    "",
    "Alle bisherigen Lernergebnisse bleiben erhalten.",
    "",
    "Die Ausführung des Programms dauerte bei mir für 1000 Vokabeln ",
    "ca. 15 Minuten und setzt einen Internetzugang voraus.",
    "",
    "Nach Beendigung des Programms kann Zelvarin-Vertonung.exe ",
    "gelöscht werden.",
    "",
};

}  // namespace

// Does not look at the stream's state; a failed write stays recorded in `aus`, where Programm()
// tests it once at the end of the run.
void Hilfe(std::ostream& aus) {
  aus << "Programmversion:  " << kProgrammversion << '\n';
  // The loop takes its length from the array, so added entries print without a change here. Commas
  // alone separate entries: the two literals starting at "-r:" join into one line, and a forgotten
  // comma would merge two lines without a compile error.
  for (const char* zeile : kHilfetext) aus << zeile << '\n';
  // Sends the text out before the caller writes its notes to the error stream, which keeps their
  // order on a shared console.
  aus << std::flush;
}

}  // namespace zv
