/*
 * Walks the entries of an opened vocabulary file, strips the voicing links from each remark in
 * memory and saves once, after the last entry. A failure during the walk therefore ends the run
 * before the file is written.
 */
#include "voicing/entfernen.h"

#include <string>

#include "system/abbruch.h"
#include "voicing/namen.h"
#include "voicing/vokabellauf.h"

namespace zv {

void Vertonungen_Entfernen(Vokabellauf& lauf, Protokoll& protokoll) {
  const std::string_view filename = lauf.Namen().filename;
  Vokabeldokument& dokument = lauf.Dokument();
  std::size_t nummer = 0, entfernt = 0;
  for (Element* satz = dokument.Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() != "vokabelsatz") continue;
    ++nummer;
    // Throws where the remark is absent; nummer counts vokabelsatz elements only, so the message
    // gives the entry's position among them.
    Element& bemerkung = Pflichtkind(*satz, "bemerkung", filename, nummer);
    const std::optional<std::string_view> text = bemerkung.Text();
    if (!text) {
      protokoll.Links_Entfernt(text, false);
      continue;
    }
    const Bemerkung_Ohne_Links ohne = Ohne_Vertonungslinks(*text, lauf.Namen());
    // True only where a link went and the old remark held the separator: "Tier###T-mp3/2.mp3"
    // gives true, a bare "T-mp3/1.mp3" false, though both are changed.
    protokoll.Links_Entfernt(
        text, ohne.geaendert && text->find(kLinktrenner) != std::string::npos);
    if (ohne.geaendert) {
      dokument.Text_Setzen(bemerkung, ohne.text);
      ++entfernt;
    }
  }
  protokoll.Zeigen();
  {
    // The save and what an interruption says of it change together: a
    // Ctrl-C meanwhile waits for both.
    const Abbruch_Aufschieben aufschub;
    lauf.Am_Ort_Speichern();
    protokoll.Ende();
  }
  if (entfernt == 0) {
    protokoll.Fertig("Keine Vokabel hatte einen Vertonungslink.");
  } else {
    protokoll.Fertig((entfernt == 1 ? std::string("Link aus 1 Vokabel")
                                    : "Links aus " + std::to_string(entfernt) +
                                          " Vokabeln") +
                     " entfernt; die Aufnahmen bleiben im Ordner „" +
                     lauf.Namen().audioordner + "“.");
  }
}

}  // namespace zv
