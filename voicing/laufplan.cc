#include "voicing/laufplan.h"

#include <exception>

#include "system/dateien.h"
#include "vocab/lesen.h"
#include "voicing/eintrag.h"
#include "voicing/spracherkennung.h"

namespace zv {

Laufplan Lauf_Planen(const Laufauftrag& auftrag, Protokoll& protokoll,
                     Dateisystem& dateisystem) {
  Laufplan plan;
  plan.art = auftrag.art;
  // Each file's words still to be voiced, read once: the run's language
  // and every file's check come from this one read. A file that can't be
  // read (or is too large to be looked at whole) has none; its own run
  // says why.
  std::vector<std::optional<std::vector<std::string>>> texte;
  for (const std::string& datei : auftrag.dateien) {
    std::optional<std::vector<std::string>>& t = texte.emplace_back();
    if (auftrag.art != Laufplan::Art::kVertonen) continue;
    try {
      Vokabeldokument dokument = Vokabeldokument_Lesen(dateisystem, datei);
      const std::vector<std::string_view> zu_vertonen =
          Zu_Vertonende_Texte(dokument);
      t.emplace(zu_vertonen.begin(), zu_vertonen.end());
    } catch (const std::exception&) {
    }
  }
  // From Explorer each file is worked on in its own folder under its bare
  // name; the folders are made absolute before the first file changes the
  // working folder, so that no name depends on the one before.
  std::vector<std::string> namen;
  for (const std::string& datei : auftrag.dateien) {
    const Ordner_Und_Name teile = Aufteilen(datei);
    Planeintrag& eintrag = plan.dateien.emplace_back();
    eintrag.datei = auftrag.im_eigenen_ordner ? teile.name : datei;
    if (auftrag.im_eigenen_ordner) {
      eintrag.ordner =
          dateisystem.Absoluter_Pfad(teile.ordner.empty() ? "." : teile.ordner);
    }
    namen.push_back(teile.name);
  }
  protokoll.Dateien_Nennen(namen);
  if (auftrag.art != Laufplan::Art::kVertonen) return plan;

  // Where the start asks for the language (Explorer, none given): the
  // guess over all files' words, and with several files each file's own.
  const bool erfragt = auftrag.sprache_festlegen && !auftrag.sprache;
  std::vector<std::optional<Sprachkuerzel>> eigene(texte.size());
  bool verschieden = false;
  for (std::size_t i = 0; erfragt && texte.size() > 1 && i < texte.size();
       ++i) {
    if (!texte[i]) continue;
    const Sprachvermutung v = Sprache_Vermuten(
        {texte[i]->begin(), texte[i]->end()}, Sprachkuerzel(""));
    if (!v.sicher) continue;
    eigene[i] = v.sprache;
    for (std::size_t j = 0; j < i; ++j) {
      if (eigene[j] && !(*eigene[j] == v.sprache)) verschieden = true;
    }
  }
  // Files whose words look like different languages: each file's own
  // language is asked for, naming it, its own words' language offered.
  if (verschieden) {
    for (std::size_t i = 0; i < plan.dateien.size(); ++i) {
      Planeintrag& eintrag = plan.dateien[i];
      eintrag.vermutung = eigene[i];
      bool gewaehlt = false;
      std::tie(eintrag.sprache, gewaehlt) =
          auftrag.sprache_festlegen(std::nullopt, eigene[i], namen[i]);
      eintrag.pruefung = gewaehlt ? Planeintrag::Pruefung::kGefragt
                                  : Planeintrag::Pruefung::kNichtGeprueft;
      eintrag.eigene_sprache = true;
    }
    return plan;
  }

  Sprachkuerzel sprache = auftrag.sprache.value_or(Sprachkuerzel("en"));
  bool fuer_alle_gewaehlt = false;
  if (auftrag.sprache_festlegen) {
    std::optional<Sprachkuerzel> vermutet;
    if (erfragt) {
      std::vector<std::string_view> alle;
      for (const auto& t : texte) {
        if (t) alle.insert(alle.end(), t->begin(), t->end());
      }
      const Sprachvermutung v = Sprache_Vermuten(alle, Sprachkuerzel(""));
      if (v.sicher) vermutet = v.sprache;
    }
    std::tie(sprache, fuer_alle_gewaehlt) =
        auftrag.sprache_festlegen(auftrag.sprache, vermutet, {});
  }

  // Words that look like another language: asked about, naming the file
  // where there are several, or noted. An answer is for its file alone.
  for (std::size_t i = 0; i < plan.dateien.size(); ++i) {
    Planeintrag& eintrag = plan.dateien[i];
    eintrag.sprache = sprache;
    if (fuer_alle_gewaehlt || !texte[i]) continue;
    const Sprachvermutung vermutung =
        Sprache_Vermuten({texte[i]->begin(), texte[i]->end()}, sprache);
    texte[i].reset();
    if (!Andere_Sprache_Erkannt(vermutung, sprache)) {
      eintrag.pruefung = Planeintrag::Pruefung::kPasst;
      continue;
    }
    eintrag.vermutung = vermutung.sprache;
    const std::string genannt =
        plan.dateien.size() > 1 ? namen[i] : std::string();
    if (std::optional<Sprachkuerzel> antwort =
            protokoll.Andere_Sprache(genannt, vermutung.sprache, sprache)) {
      eintrag.sprache = std::move(*antwort);
      eintrag.pruefung = Planeintrag::Pruefung::kGefragt;
      eintrag.eigene_sprache = true;
    } else {
      eintrag.pruefung = Planeintrag::Pruefung::kNotiert;
    }
  }
  return plan;
}

}  // namespace zv
