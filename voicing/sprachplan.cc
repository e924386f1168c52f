#include "voicing/sprachplan.h"

#include <exception>

#include "system/dateien.h"
#include "vocab/lesen.h"
#include "voicing/erzeugen.h"
#include "voicing/spracherkennung.h"

namespace zv {

Sprachplan Sprachplan_Erstellen(const std::vector<std::string>& dateien,
                                const Sprachkuerzel& sprache, bool beantwortet,
                                Protokoll& protokoll,
                                Dateisystem& dateisystem) {
  Sprachplan plan;
  for (const std::string& datei : dateien) {
    Dateisprache eintrag{datei, sprache, Dateisprache::Pruefung::kNichtGeprueft,
                         ""};
    if (!beantwortet) {
      // The document only while its words are looked at. A file that
      // can't be read (or is too large to be looked at whole) is planned
      // as it stands; its own run says why.
      Sprachvermutung vermutung;
      bool gelesen = false;
      try {
        Vokabeldokument dokument = Vokabeldokument_Lesen(dateisystem, datei);
        vermutung = Sprache_Vermuten(Zu_Vertonende_Texte(dokument), sprache);
        gelesen = true;
      } catch (const std::exception&) {
      }
      if (gelesen && !Andere_Sprache_Erkannt(vermutung, sprache)) {
        eintrag.pruefung = Dateisprache::Pruefung::kPasst;
      } else if (gelesen) {
        eintrag.vermutung = vermutung.code;
        const std::string genannt =
            dateien.size() > 1 ? Aufteilen(datei).name : std::string();
        if (std::optional<Sprachkuerzel> antwort =
                protokoll.Andere_Sprache(genannt, vermutung.code, sprache)) {
          eintrag.sprache = std::move(*antwort);
          eintrag.pruefung = Dateisprache::Pruefung::kGefragt;
        } else {
          eintrag.pruefung = Dateisprache::Pruefung::kNotiert;
        }
      }
    }
    plan.push_back(std::move(eintrag));
  }
  return plan;
}

std::string Sprache_Der_Dateien(const std::vector<std::string>& dateien,
                                Dateisystem& dateisystem) {
  // The texts are kept, each document only while it is looked at.
  std::vector<std::string> texte;
  for (const std::string& datei : dateien) {
    try {
      Vokabeldokument dokument = Vokabeldokument_Lesen(dateisystem, datei);
      for (std::string_view text : Zu_Vertonende_Texte(dokument)) {
        texte.emplace_back(text);
      }
    } catch (const std::exception&) {
    }
  }
  const Sprachvermutung vermutung =
      Sprache_Vermuten({texte.begin(), texte.end()}, Sprachkuerzel(""));
  return vermutung.sicher ? vermutung.code : std::string();
}

}  // namespace zv
