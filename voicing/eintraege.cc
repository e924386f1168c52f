#include "voicing/eintraege.h"

#include "system/fehler.h"

namespace zv {

Element& Pflichtkind(Element& satz, std::string_view name,
                     std::string_view filename, std::size_t nummer) {
  Element* kind = satz.Erstes_Kind(name);
  if (kind == nullptr) {
    throw Fehler("Die Datei „" + std::string(filename) + "“ ist keine " +
                 "gültige Vokabeldatei: Der " + std::to_string(nummer) +
                 ". Vokabelsatz hat kein Element „" + std::string(name) + "“.");
  }
  return *kind;
}

std::string_view Oder_None(const std::optional<std::string_view>& text) {
  return text ? *text : std::string_view("None");
}

}  // namespace zv
