#include "vocab/speichern.h"

#include <cstdio>
#include <vector>

#include "system/dateien.h"
#include "system/fehler.h"

namespace zv {
namespace {

enum class Art { kText, kAttributwert };

// Decodes the UTF-8 sequence at the start of `s` into `zeichen` and
// returns its length, or 0 when it is not valid UTF-8.
std::size_t Utf8_Zeichen(std::string_view s, char32_t& zeichen) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t laenge;
  char32_t z;
  if (b0 < 0x80) {
    zeichen = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 < 0xE0) {
    laenge = 2;
    z = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 < 0xF0) {
    laenge = 3;
    z = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 < 0xF5) {
    laenge = 4;
    z = b0 & 0x07;
  } else {
    return 0;
  }
  if (s.size() < laenge) return 0;
  for (std::size_t i = 1; i < laenge; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    z = (z << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF.
  if ((laenge == 3 && z < 0x800) || (laenge == 4 && z < 0x10000) ||
      (z >= 0xD800 && z < 0xE000) || z > 0x10FFFF) {
    return 0;
  }
  zeichen = z;
  return laenge;
}

bool Xml_Zeichen(char32_t z) {
  return z == 0x9 || z == 0xA || z == 0xD || (z >= 0x20 && z < 0xD800) ||
         (z >= 0xE000 && z < 0xFFFE) || (z >= 0x10000 && z <= 0x10FFFF);
}

std::string Hex(char32_t z) {
  char puffer[16];
  std::snprintf(puffer, sizeof puffer, "%04X", static_cast<unsigned>(z));
  return puffer;
}

// Writes the saved form into a buffer, which it hands to `senke` in pieces
// of about a megabyte when one is given.
class Schreiber {
 public:
  // `ziel` names the file being written, for messages; may be empty.
  Schreiber(std::string_view zeilenumbruch, const Schreibfunktion* senke,
            std::string_view ziel)
      : zeilenumbruch_(zeilenumbruch), senke_(senke), ziel_(ziel) {}

  std::string& Puffer() { return aus_; }

  void Weitergeben(bool alles) {
    if (senke_ != nullptr && (alles || aus_.size() >= (1u << 20))) {
      (*senke_)(aus_);
      aus_.clear();
    }
  }

  // Appends `s` escaped for a text, a tail or an attribute value.
  void Maskiert(std::string_view s, Art art) {
    std::size_t i = 0;
    while (i < s.size()) {
      // Copy runs that need no escaping in one piece.
      std::size_t j = i;
      while (j < s.size() &&
             Unveraendert(static_cast<unsigned char>(s[j]), art))
        ++j;
      aus_.append(s.data() + i, j - i);
      if (j == s.size()) break;
      i = j;
      if (const std::string_view ersatz = Ersatz(s[i], art); !ersatz.empty()) {
        aus_ += ersatz;
        ++i;
        continue;
      }
      char32_t z = 0;
      const std::size_t laenge = Utf8_Zeichen(s.substr(i), z);
      if (laenge == 0) Nicht_Speicherbar("ein Text ist kein gültiges UTF-8");
      if (!Xml_Zeichen(z)) {
        Nicht_Speicherbar("ein Text enthält das Zeichen U+" + Hex(z) +
                          ", das XML-Dateien nicht enthalten können");
      }
      aus_ += "&#";
      aus_ += std::to_string(static_cast<unsigned long>(z));
      aus_ += ';';
      i += laenge;
    }
  }

  // Appends an element or attribute name: ASCII as it is, U+0080 to U+00FF
  // as the ISO-8859-1 byte that the header declares.
  void Name(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
      char32_t z = 0;
      const std::size_t laenge = Utf8_Zeichen(s.substr(i), z);
      if (laenge == 0) Nicht_Speicherbar("ein Name ist kein gültiges UTF-8");
      if (z > 0xFF) {
        Nicht_Speicherbar("der Name „" + std::string(s) +
                          "“ enthält ein Zeichen, das in ISO-8859-1 nicht "
                          "darstellbar ist");
      }
      if (z < 0x20) Nicht_Speicherbar("ein Name enthält ein Steuerzeichen");
      aus_ += static_cast<char>(z);
      i += laenge;
    }
  }

  void Starttag(const Element& e) {
    aus_ += '<';
    Name(e.Name());
    for (const Attribut& a : e.Attribute()) {
      aus_ += ' ';
      Name(a.name);
      aus_ += "=\"";
      Maskiert(a.wert, Art::kAttributwert);
      aus_ += '"';
    }
    aus_ += '>';
    if (auto text = e.Text()) Maskiert(*text, Art::kText);
  }

  void Endtag(const Element& e, bool mit_tail) {
    aus_ += "</";
    Name(e.Name());
    aus_ += '>';
    if (mit_tail) {
      if (auto tail = e.Tail()) Maskiert(*tail, Art::kText);
    }
    Weitergeben(false);
  }

 private:
  [[noreturn]] void Nicht_Speicherbar(std::string_view was) const {
    const std::string wer = ziel_.empty()
                                ? std::string("Das Dokument kann")
                                : "Die Datei „" + std::string(ziel_) + "“ kann";
    throw Fehler(wer + " nicht gespeichert werden: " + std::string(was) + ".");
  }

  // The escaped form of ASCII character `c`, or empty when it has none.
  std::string_view Ersatz(char c, Art art) const {
    switch (c) {
      case '&': return "&amp;";
      case '<': return "&lt;";
      case '>': return "&gt;";
      case '"': return "&quot;";
      case '\r': return "&#13;";
      case '\t': return "&#9;";
      case '\n': return art == Art::kText ? zeilenumbruch_ : "&#10;";
      default: return {};
    }
  }

  static bool Unveraendert(unsigned char c, Art art) {
    if (c >= 0x80) return false;
    if (c == '&' || c == '<' || c == '>' || c == '\r' || c == '\n') {
      return false;
    }
    if (c == '"' || c == '\t') return art == Art::kText;
    return c >= 0x20;
  }

  std::string_view zeilenumbruch_;
  const Schreibfunktion* senke_;
  std::string_view ziel_;
  std::string aus_;
};

// Writes the saved form of `dokument` into `s`.
void Serialisieren(const Vokabeldokument& dokument, std::string_view umbruch,
                   Schreiber& s) {
  s.Puffer() += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  s.Puffer() += umbruch;

  // Depth-first without recursion: `eltern` holds the open ancestors.
  const Element* wurzel = &dokument.Wurzel();
  const Element* e = wurzel;
  std::vector<const Element*> eltern;
  for (;;) {
    s.Starttag(*e);
    if (e->Erstes_Kind() != nullptr) {
      eltern.push_back(e);
      e = e->Erstes_Kind();
      continue;
    }
    s.Endtag(*e, e != wurzel);
    while (e->Naechstes() == nullptr) {
      if (eltern.empty()) {
        s.Weitergeben(true);
        return;
      }
      e = eltern.back();
      eltern.pop_back();
      s.Endtag(*e, e != wurzel);
    }
    e = e->Naechstes();
  }
}

}  // namespace

std::string Vokabeldokument_Serialisieren(const Vokabeldokument& dokument,
                                          std::string_view zeilenumbruch) {
  Schreiber s(zeilenumbruch, nullptr, {});
  Serialisieren(dokument, zeilenumbruch, s);
  return std::move(s.Puffer());
}

void Vokabeldokument_Schreiben(const Vokabeldokument& dokument,
                               std::string_view pfad,
                               const Schreibfunktion& senke) {
  Schreiber s(kZeilenumbruch, &senke, pfad);
  Serialisieren(dokument, kZeilenumbruch, s);
}

void Speicherbarkeit_Pruefen(const Vokabeldokument& dokument,
                             std::string_view pfad) {
  Vokabeldokument_Schreiben(dokument, pfad, [](std::string_view) {});
}

std::string Textfehler(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t z = 0;
    const std::size_t laenge = Utf8_Zeichen(text.substr(i), z);
    if (laenge == 0) return "er ist kein gültiges UTF-8";
    if (!Xml_Zeichen(z)) {
      return "er enthält das Zeichen U+" + Hex(z) +
             ", das XML-Dateien nicht enthalten können";
    }
    i += laenge;
  }
  return {};
}

}  // namespace zv
