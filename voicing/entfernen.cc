#include "voicing/entfernen.h"

#include <string>

#include "system/dateien.h"
#include "system/fehler.h"
#include "system/sperre.h"
#include "vocab/lesen.h"
#include "vocab/speichern.h"
#include "voicing/eintraege.h"
#include "voicing/namen.h"
#include "voicing/protokoll.h"

namespace zv {

void Vertonungen_Entfernen(std::string_view filename, std::ostream& aus) {
  Protokoll protokoll(aus);
  const Dateinamen namen = Dateinamen_Bilden(filename);  // only .vok2 files
  Veraenderbar_Pruefen(filename);
  const Dateisperre sperre(filename);

  Dateistand gelesen;
  Vokabeldokument dokument = Vokabeldokument_Lesen(filename, &gelesen);
  std::size_t nummer = 0;
  for (Element* satz = dokument.Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() != "vokabelsatz") continue;
    ++nummer;
    Element& bemerkung = Pflichtkind(*satz, "bemerkung", filename, nummer);
    const std::optional<std::string_view> text = bemerkung.Text();
    if (!text) {
      protokoll.Links_Entfernt(text, false);
      continue;
    }
    const Bemerkung_Ohne_Links ohne =
        Ohne_Vertonungslinks(*text, namen.audioordner);
    protokoll.Links_Entfernt(
        text, ohne.geaendert && text->find(kLinktrenner) != std::string::npos);
    if (ohne.geaendert) dokument.Text_Setzen(bemerkung, ohne.text);
  }
  protokoll.Zeigen();

  Unveraendert_Pruefen(filename, gelesen, Dateistand_Ermitteln(filename),
                       ". Bitte das andere Programm (etwa den Vokabeltrainer) "
                       "schließen und „-r“ dann noch einmal ausführen.");
  Vokabeldokument_Speichern(dokument, filename);
  protokoll.Ende();
}

}  // namespace zv
