#include "voicing/protokoll.h"

namespace zv {

void Protokoll::Zeile(std::string_view text) { aus_ << text << '\n'; }

// An absent text is shown as "None".
void Protokoll::Zeile_Oder_None(const std::optional<std::string_view>& text) {
  Zeile(text ? *text : std::string_view("None"));
}

void Protokoll::Zeigen() { aus_ << std::flush; }

void Protokoll::Ausgabefile(std::string_view filename) {
  aus_ << "Ausgabefile: ";
  Zeile(filename);
  Zeigen();
}

void Protokoll::Leere_Vokabel() {
  Zeile_Oder_None(std::nullopt);
  Zeile("Leere Vokabel, kein Tonfile erzeugt.");
}

void Protokoll::Ausgelassen(std::string_view text,
                            const std::optional<std::string_view>& bemerkung) {
  Zeile(text);
  Zeile_Oder_None(bemerkung);
  Zeile("Vokabelsatz ausgelassen, weil Sprachdatei vorhanden.");
}

void Protokoll::Wird_Vertont(std::string_view text,
                             const std::optional<std::string_view>& bemerkung) {
  Zeile(text);
  Zeile_Oder_None(bemerkung);
  Zeigen();
}

void Protokoll::Vertont(const std::optional<std::string_view>& alt,
                        std::string_view neu) {
  Zeile_Oder_None(alt);
  Zeile(neu);
  Zeile("");
}

void Protokoll::Links_Entfernt(const std::optional<std::string_view>& bemerkung,
                               bool leerzeile) {
  Zeile_Oder_None(bemerkung);
  if (leerzeile) Zeile("");
}

void Protokoll::Ende() {
  Zeile("Ende");
  Zeigen();
}

}  // namespace zv
