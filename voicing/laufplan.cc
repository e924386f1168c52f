#include "voicing/laufplan.h"

#include <exception>

#include "system/dateien.h"
#include "vocab/lesen.h"
#include "voicing/eintrag.h"
#include "voicing/spracherkennung.h"

namespace zv {
namespace {

// The texts still to be voiced in file `datei`, read once; nothing where
// it can't be read (or is too large to be looked at whole).
std::optional<std::vector<std::string>> Texte_Lesen(Dateisystem& dateisystem,
                                                    const std::string& datei) {
  try {
    Vokabeldokument dokument = Vokabeldokument_Lesen(dateisystem, datei);
    std::vector<std::string> texte;
    for (std::string_view text : Zu_Vertonende_Texte(dokument)) {
      texte.emplace_back(text);
    }
    return texte;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::vector<std::string_view> Ansichten(const std::vector<std::string>& texte) {
  return {texte.begin(), texte.end()};
}

}  // namespace

Laufplan Lauf_Planen(const Laufauftrag& auftrag, Protokoll& protokoll,
                     Dateisystem& dateisystem) {
  Laufplan plan;
  plan.art = auftrag.art;
  for (const std::string& datei : auftrag.dateien) {
    Planeintrag eintrag;
    eintrag.datei = datei;
    if (auftrag.im_eigenen_ordner) {
      const Ordner_Und_Name teile = Aufteilen(datei);
      eintrag.ordner =
          dateisystem.Absoluter_Pfad(teile.ordner.empty() ? "." : teile.ordner);
      eintrag.datei = teile.name;
    }
    plan.dateien.push_back(std::move(eintrag));
  }
  if (auftrag.art != Laufplan::Art::kVertonen) return plan;

  // Each file's words, read once: the run's language and every file's
  // check come from this one read.
  std::vector<std::optional<std::vector<std::string>>> texte;
  for (const std::string& datei : auftrag.dateien) {
    texte.push_back(Texte_Lesen(dateisystem, datei));
  }
  Sprachkuerzel sprache = auftrag.sprache.value_or(Sprachkuerzel("en"));
  bool fuer_alle_gewaehlt = false;
  if (auftrag.sprache_festlegen) {
    std::optional<Sprachkuerzel> vermutet;
    if (!auftrag.sprache) {
      std::vector<std::string_view> alle;
      for (const auto& t : texte) {
        if (t) alle.insert(alle.end(), t->begin(), t->end());
      }
      const Sprachvermutung v = Sprache_Vermuten(alle, Sprachkuerzel(""));
      if (v.sicher) vermutet = v.sprache;
    }
    std::tie(sprache, fuer_alle_gewaehlt) =
        auftrag.sprache_festlegen(auftrag.sprache, vermutet);
  }

  for (std::size_t i = 0; i < plan.dateien.size(); ++i) {
    Planeintrag& eintrag = plan.dateien[i];
    eintrag.sprache = sprache;
    if (fuer_alle_gewaehlt || !texte[i]) continue;
    const Sprachvermutung vermutung =
        Sprache_Vermuten(Ansichten(*texte[i]), sprache);
    texte[i].reset();
    if (!Andere_Sprache_Erkannt(vermutung, sprache)) {
      eintrag.pruefung = Planeintrag::Pruefung::kPasst;
      continue;
    }
    eintrag.vermutung = vermutung.sprache;
    const std::string genannt = plan.dateien.size() > 1
                                    ? Aufteilen(auftrag.dateien[i]).name
                                    : std::string();
    if (std::optional<Sprachkuerzel> antwort =
            protokoll.Andere_Sprache(genannt, vermutung.sprache, sprache)) {
      eintrag.sprache = std::move(*antwort);
      eintrag.pruefung = Planeintrag::Pruefung::kGefragt;
    } else {
      eintrag.pruefung = Planeintrag::Pruefung::kNotiert;
    }
  }
  return plan;
}

}  // namespace zv
