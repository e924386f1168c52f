#include "voicing/erzeugen.h"

#include <string>

#include "system/dateien.h"
#include "system/fehler.h"
#include "vocab/lesen.h"
#include "vocab/speichern.h"
#include "voicing/eintraege.h"
#include "voicing/namen.h"

namespace zv {

void Vertonungen_Erzeugen(std::string_view filename, std::string_view sprache,
                          Sprachdienst& dienst, std::ostream& aus) {
  aus << "Ausgabefile: " << filename << '\n' << std::flush;

  const std::string ordner = Audioordner(filename);
  if (!Ist_Ordner(ordner)) Ordner_Anlegen(ordner);

  Vokabeldokument dokument = Vokabeldokument_Lesen(filename);

  unsigned long audiozaehler = 1;
  std::size_t nummer = 0, vertont = 0;
  for (Element* satz = dokument.Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() != "vokabelsatz") continue;
    ++nummer;
    const std::optional<std::string_view> text =
        Pflichtkind(*satz, "sprzwei", filename, nummer).Text();
    aus << Oder_None(text) << '\n';
    if (!text) {
      aus << "Leere Vokabel, kein Tonfile erzeugt.\n";
      continue;
    }

    Element& bemerkung = Pflichtkind(*satz, "bemerkung", filename, nummer);
    const std::optional<std::string_view> alt = bemerkung.Text();
    aus << Oder_None(alt) << '\n';
    if (alt && Hat_Vertonung(*alt)) {
      aus << "Vokabelsatz ausgelassen, weil Sprachdatei vorhanden.\n";
      continue;
    }

    while (Ist_Datei(Audiodatei(filename, audiozaehler))) ++audiozaehler;
    const std::string link = Audiodatei(filename, audiozaehler);
    aus << std::flush;  // the learner sees which word is being spoken
    try {
      dienst.Sprachdatei_Erzeugen(*text, sprache, link);
    } catch (const Fehler& f) {
      throw Fehler("„" + std::string(*text) +
                   "“ konnte nicht vertont werden. " + f.what());
    }
    aus << Oder_None(alt) << '\n';
    const std::string neu = Mit_Vertonungslink(alt.value_or(""), link);
    ++audiozaehler;
    ++vertont;
    aus << neu << '\n';
    dokument.Text_Setzen(bemerkung, neu);
    aus << '\n';
  }
  aus << std::flush;

  // The recordings reach the disk before any file links to them.
  if (vertont > 0) Auf_Platte_Bringen(ordner);
  const std::string mit_audio = Mit_Audio_Datei(filename);
  Vokabeldokument_Speichern(dokument, mit_audio);
  Datei_Kopieren(filename, Ohne_Audio_Datei(filename));
  Datei_Kopieren(mit_audio, filename);
  aus << "Ende\n" << std::flush;
}

}  // namespace zv
