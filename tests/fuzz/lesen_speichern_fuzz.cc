// Fuzzing reading and saving: any input either can't be read (a Fehler),
// or reads to a tree whose saved form reads back to the same tree and
// saves to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "system/fehler.h"
#include "vocab/lesen.h"
#include "vocab/speichern.h"

namespace {

// The tree as text, element by element without recursion.
std::string Baum(const zv::Element& wurzel) {
  std::string s;
  std::vector<std::pair<const zv::Element*, bool>> stapel = {{&wurzel, false}};
  while (!stapel.empty()) {
    auto [e, fertig] = stapel.back();
    stapel.pop_back();
    if (fertig) {
      s += ")";
      if (e != &wurzel && e->Tail()) s += "t[" + std::string(*e->Tail()) + "]";
      continue;
    }
    s += "(" + std::string(e->Name());
    for (const zv::Attribut& a : e->Attribute()) {
      s += " " + std::string(a.name) + "=[" + std::string(a.wert) + "]";
    }
    if (e->Text()) s += " x[" + std::string(*e->Text()) + "]";
    stapel.push_back({e, true});
    std::vector<const zv::Element*> kinder;
    for (const zv::Element* k = e->Erstes_Kind(); k; k = k->Naechstes()) {
      kinder.push_back(k);
    }
    for (auto it = kinder.rbegin(); it != kinder.rend(); ++it) {
      stapel.push_back({*it, false});
    }
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten,
                                      std::size_t groesse) {
  const std::string_view eingabe(reinterpret_cast<const char*>(daten), groesse);
  std::string einmal;
  std::string baum;
  try {
    const zv::Vokabeldokument d = zv::Vokabeldokument_Aus_Text(eingabe, "f");
    baum = Baum(d.Wurzel());
    einmal = zv::Vokabeldokument_Serialisieren(d);
  } catch (const zv::Fehler&) {
    return 0;  // unreadable, or a name that ISO-8859-1 can't carry
  }
  for (std::string_view umbruch : {"\n", "\r\n"}) {
    const std::string form =
        umbruch == "\n"
            ? einmal
            : zv::Vokabeldokument_Serialisieren(
                  zv::Vokabeldokument_Aus_Text(eingabe, "f"), umbruch);
    const zv::Vokabeldokument zurueck = zv::Vokabeldokument_Aus_Text(form, "f");
    if (Baum(zurueck.Wurzel()) != baum) std::abort();
    if (zv::Vokabeldokument_Serialisieren(zurueck, umbruch) != form)
      std::abort();
  }
  return 0;
}
