#include "voicing/entfernen.h"

#include <string>

#include "vocab/lesen.h"
#include "vocab/speichern.h"
#include "voicing/eintraege.h"
#include "voicing/namen.h"

namespace zv {

void Vertonungen_Entfernen(std::string_view filename, std::ostream& aus) {
  Vokabeldokument dokument = Vokabeldokument_Lesen(filename);

  std::size_t nummer = 0;
  for (Element* satz = dokument.Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() != "vokabelsatz") continue;
    ++nummer;
    Element& bemerkung = Pflichtkind(*satz, "bemerkung", filename, nummer);
    const std::optional<std::string_view> text = bemerkung.Text();
    aus << Oder_None(text) << '\n';
    if (!text) continue;

    std::string_view rest = *text;
    if (rest.find(kLinktrenner) == std::string_view::npos &&
        Hat_Vertonung(rest)) {
      rest = {};
      dokument.Text_Setzen(bemerkung, rest);
    }
    const std::size_t trenner = rest.find(kLinktrenner);
    if (trenner != std::string_view::npos && Hat_Vertonung(rest)) {
      rest = rest.substr(0, trenner);
      dokument.Text_Setzen(bemerkung, rest);
      aus << '\n';
    }
  }
  aus << std::flush;

  Vokabeldokument_Speichern(dokument, filename);
  aus << "Ende\n" << std::flush;
}

}  // namespace zv
