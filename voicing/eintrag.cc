/*
 * Picks the entries that need a recording; the list function applies the single-entry test to each
 * vokabelsatz child of the root and skips other elements.
 */
#include "voicing/eintrag.h"

#include "voicing/namen.h"

namespace zv {

std::optional<std::string_view> Zu_Vertonen(const Element& satz) {
  const Element* text = satz.Erstes_Kind("sprzwei");
  // An entry with no remark element counts as one to voice, as does one whose remark is empty.
  const Element* bemerkung = satz.Erstes_Kind("bemerkung");
  if (text == nullptr || !text->Text()) return std::nullopt;
  if (bemerkung != nullptr && bemerkung->Text() &&
      Hat_Vertonung(*bemerkung->Text())) {
    return std::nullopt;
  }
  return text->Text();
}

std::vector<std::string_view> Zu_Vertonende_Texte(Vokabeldokument& dokument) {
  std::vector<std::string_view> texte;
  for (Element* satz = dokument.Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() != "vokabelsatz") continue;
    if (const auto text = Zu_Vertonen(*satz)) texte.push_back(*text);
  }
  return texte;
}

}  // namespace zv
