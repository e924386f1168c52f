/*
 * Reads a vocabulary file with expat into a Vokabeldokument, piece by piece or from a text in
 * memory. Stueck feeds the parser, whose callbacks build the tree and keep the open elements on a
 * stack; Ergebnis hands the tree over after the last piece. A callback that rejects the input
 * leaves its reason and position in the eigene_ fields and makes expat stop; Stueck then sees the
 * failed XML_Parse and throws through Fehler_Melden, outside the C code. Each failure of the
 * parser thus ends as one Fehler with line, column and a German sentence.
 */
#include "vocab/lesen.h"

#include <expat.h>

#include <array>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "system/dateien.h"
#include "system/fehler.h"
#include "system/utf8.h"
#include "vocab/handzeichen.h"

namespace zv {
namespace {

// windows-1252 bytes 0x80 to 0x9F; -1 marks bytes that the encoding leaves
// undefined.
constexpr std::array<int, 32> kWindows1252Oben = {
    0x20AC, -1,     0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, -1,     0x017D, -1,
    -1,     0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, -1,     0x017E, 0x0178};

// Folds A to Z only and doesn't depend on the locale, which is enough for the names of encodings
// it compares.
bool Gleich_Ohne_Gross_Klein(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto klein = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (klein(a[i]) != klein(b[i])) return false;
  }
  return true;
}

// What is wrong with a file at the place expat stopped, in plain words;
// expat's own term, where it helps whoever looks into it, in parentheses.
std::string Deutsche_Fehlerbeschreibung(XML_Error code) {
  // The descriptions are parts of a sentence, without a capital for its own sake or a full stop:
  // the callers pass them through Satzanfang and add the ".". Keep new ones in that form.
  const std::string abgeschnitten =
      "die Datei hört mittendrin auf; sie ist wohl abgeschnitten oder nicht "
      "fertig gespeichert";
  switch (code) {
    case XML_ERROR_NO_MEMORY: return "nicht genug Arbeitsspeicher";
    case XML_ERROR_SYNTAX:
      return "hier ist die Datei keine gültige Vokabeldatei (XML-Syntaxfehler)";
    case XML_ERROR_NO_ELEMENTS: return "die Datei ist leer";
    case XML_ERROR_INVALID_TOKEN:
      return "hier steht ein Zeichen, das so nicht stehen darf (vielleicht "
             "passt die Zeichenkodierung nicht zur XML-Deklaration)";
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_PARTIAL_CHAR: return abgeschnitten;
    case XML_ERROR_TAG_MISMATCH:
      return "hier wird ein Abschnitt falsch geschlossen (XML: End-Tag passt "
             "nicht zum Start-Tag)";
    case XML_ERROR_DUPLICATE_ATTRIBUTE:
      return "hier steht eine Angabe doppelt (XML: doppeltes Attribut)";
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
      return "nach dem Ende der Vokabeln steht noch etwas (XML: Inhalt nach "
             "dem Wurzelelement)";
    case XML_ERROR_PARAM_ENTITY_REF:
    case XML_ERROR_UNDEFINED_ENTITY:
    case XML_ERROR_RECURSIVE_ENTITY_REF:
    case XML_ERROR_ASYNC_ENTITY:
    case XML_ERROR_BINARY_ENTITY_REF:
    case XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF:
    case XML_ERROR_INCOMPLETE_PE:
    case XML_ERROR_ENTITY_DECLARED_IN_PE:
      return "hier verweist die Datei auf etwas, das nicht in ihr steht "
             "(XML: " +
             std::string(XML_ErrorString(code)) + ")";
    case XML_ERROR_BAD_CHAR_REF:
      return "hier steht ein Zeichen, das in Vokabeldateien nicht vorkommen "
             "darf (XML: unzulässiger Zeichenverweis)";
    case XML_ERROR_MISPLACED_XML_PI:
      return "die XML-Deklaration steht nicht am Anfang der Datei";
    case XML_ERROR_UNKNOWN_ENCODING: return "unbekannte Zeichenkodierung";
    case XML_ERROR_INCORRECT_ENCODING:
      return "die angegebene Zeichenkodierung passt nicht zum Inhalt";
    case XML_ERROR_UNCLOSED_CDATA_SECTION: return abgeschnitten;
    case XML_ERROR_EXTERNAL_ENTITY_HANDLING:
      return "die Datei verweist auf eine andere Datei; solchen Verweisen "
             "folgt das Programm nicht";
    case XML_ERROR_XML_DECL: return "fehlerhafte XML-Deklaration";
    case XML_ERROR_TEXT_DECL: return "fehlerhafte Textdeklaration";
    case XML_ERROR_PUBLICID:
      return "unzulässiges Zeichen in einer PUBLIC-Kennung";
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
      return "die Datei vervielfacht ihren Inhalt übermäßig, vielleicht "
             "absichtlich (XML: Entitäten)";
    // Codes without a wording of their own still show expat's term, so that the message is never
    // without a reason.
    default: return std::string("XML-Fehler (") + XML_ErrorString(code) + ")";
  }
}

// Builds the tree from expat's callbacks. Character data arrives in
// pieces; it is gathered and handed to the element it belongs to when the
// next tag begins.
class Leser {
 public:
  // Only a view of `name` is kept for the messages, so the text behind it has to outlive the
  // reader.
  explicit Leser(std::string_view name)
      : name_(name), parser_(XML_ParserCreate(nullptr)) {
    if (parser_ == nullptr) throw std::bad_alloc();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &Leser::Start, &Leser::Ende);
    XML_SetCharacterDataHandler(parser_, &Leser::Zeichen);
    // This handler gets its data as an argument of its own, not from XML_SetUserData, so `this` is
    // passed a second time.
    XML_SetUnknownEncodingHandler(parser_, &Leser::Unbekannte_Kodierung, this);
    // References to undeclared entities that expat would otherwise skip
    // (documents with an external DTD or parameter entities).
    XML_SetSkippedEntityHandler(parser_, &Leser::Uebersprungene_Entitaet);
    XML_SetExternalEntityRefHandler(parser_, &Leser::Externe_Entitaet);
    // An external DTD is thus not read. Entities it might declare stay unknown, and expat reports
    // them as skipped instead of as an error; the handler set above turns that into a failure,
    // since the text would otherwise silently lose them.
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~Leser() { XML_ParserFree(parser_); }
  Leser(const Leser&) = delete;
  Leser& operator=(const Leser&) = delete;

  void Stueck(std::string_view stueck, bool letztes) {
    // XML_Parse takes its length as an int, so larger input goes in as pieces of 1 GiB. With 2.5
    // GiB, two pieces go ahead with `letztes` false and the remaining half GiB carries the
    // caller's flag; passing it on earlier would end the document too soon.
    while (stueck.size() > (1u << 30)) {
      Stueck(stueck.substr(0, 1u << 30), false);
      stueck.remove_prefix(1u << 30);
    }
    if (XML_Parse(parser_, stueck.data(), static_cast<int>(stueck.size()),
                  letztes ? 1 : 0) != XML_STATUS_OK) {
      Fehler_Melden();
    }
  }

  Vokabeldokument Ergebnis() {
    // Covers input that never opened an element and yet brought no error from Stueck.
    if (!dokument_) {
      throw Fehler(
          "Die Datei „" + std::string(name_) + "“ kann nicht gelesen werden: " +
              Satzanfang(Deutsche_Fehlerbeschreibung(XML_ERROR_NO_ELEMENTS)) +
              ".",
          Fehler::Art::kEndgueltig, Fehler::Ursache::kInhalt);
    }
    // Moves the tree out, so this may be called once only, and after the piece marked as the last:
    // before that the tree may still lack its end.
    return std::move(*dokument_);
  }

 private:
  // An element whose end tag is still to come, with the child added to it last (nullptr before the
  // first). The pointers lead into dokument_, so its elements must keep their addresses while the
  // tree grows.
  struct Offen {
    Element* element;
    Element* letztes_kind;
  };

  // A reason left by a callback comes first, because expat's own code then says only that the
  // parse was stopped. Without one, the reason and the place come from expat and may be narrowed
  // down to a sign typed by hand.
  [[noreturn]] void Fehler_Melden() {
    std::string grund = eigener_grund_;
    XML_Size zeile = eigene_zeile_, spalte = eigene_spalte_;
    if (grund.empty()) {
      const XML_Error code = XML_GetErrorCode(parser_);
      grund = Deutsche_Fehlerbeschreibung(code);
      zeile = XML_GetCurrentLineNumber(parser_);
      // Expat counts columns from 0, the message from 1; lines count from 1 already.
      spalte = XML_GetCurrentColumnNumber(parser_) + 1;
      // The end of a file whose vocabulary had begun: cut, not empty.
      if (code == XML_ERROR_NO_ELEMENTS && dokument_) {
        grund = Deutsche_Fehlerbeschreibung(XML_ERROR_UNCLOSED_TOKEN);
      }
      // "&" and "<" typed by hand, as the usual cause of a wrong sign:
      // the last one in the line up to where expat stopped (at the sign or
      // just after it), named with the word around it.
      if (code == XML_ERROR_INVALID_TOKEN ||
          code == XML_ERROR_UNDEFINED_ENTITY) {
        int stelle = 0, groesse = 0;
        const char* puffer = XML_GetInputContext(parser_, &stelle, &groesse);
        if (puffer != nullptr && stelle >= 0 && stelle <= groesse) {
          const std::string_view p(puffer, static_cast<std::size_t>(groesse));
          const std::size_t s = static_cast<std::size_t>(stelle);
          // Looks for the line break before the stopping place, not at it. With s at 0 there is
          // nothing before it, and a break found at 0 would put anfang behind s and make s -
          // anfang wrap around; hence the two tests for 0.
          const std::size_t vor = p.rfind('\n', s == 0 ? 0 : s - 1);
          const std::size_t anfang =
              (vor == std::string_view::npos || s == 0) ? 0 : vor + 1;
          const std::size_t nach = p.find('\n', s);
          // The line reaches only as far as expat's buffer holds it: where no line break is found,
          // the buffer's edge takes its place. Handzeichen_Finden gets one byte more than the
          // stopping place, as expat may stop just before the sign.
          const std::string_view zeilentext = p.substr(
              anfang,
              (nach == std::string_view::npos ? p.size() : nach) - anfang);
          // (A file in UTF-16 has its signs in two bytes: not looked at.)
          const auto h = zeilentext.find('\0') == std::string_view::npos
                             ? Handzeichen_Finden(zeilentext, s - anfang + 1)
                             : std::nullopt;
          if (h) {
            grund = h->rat;
            // Columns count characters, from where expat stopped back to
            // the sign.
            std::size_t zurueck = 0;
            // If the sign is at or behind s, the loop doesn't run and the column stays. If it is 2
            // ASCII characters before s, column 8 becomes 6. Bytes of the form 10xxxxxx continue a
            // UTF-8 character and aren't counted again.
            for (std::size_t i = anfang + h->stelle; i < s; ++i) {
              if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) ++zurueck;
            }
            // XML_Size is unsigned, so the comparison keeps the difference from wrapping around; 1
            // is the smallest column.
            spalte = spalte > zurueck ? spalte - zurueck : 1;
          }
        }
      }
    }
    throw Fehler("Die Datei „" + std::string(name_) +
                     "“ kann nicht gelesen werden: Zeile " +
                     std::to_string(zeile) + ", Spalte " +
                     std::to_string(spalte) + ": " + Satzanfang(grund) + ".",
                 Fehler::Art::kEndgueltig, Fehler::Ursache::kInhalt);
  }

  // For callbacks that can't report failure by a return value. Expat may still deliver some
  // callbacks after XML_StopParser, so the first reason and its position are kept. XML_FALSE makes
  // the stop final: XML_Parse returns an error instead of waiting to be resumed.
  void Abbrechen(std::string grund) {
    if (eigener_grund_.empty()) {
      eigener_grund_ = std::move(grund);
      eigene_zeile_ = XML_GetCurrentLineNumber(parser_);
      eigene_spalte_ = XML_GetCurrentColumnNumber(parser_) + 1;
    }
    XML_StopParser(parser_, XML_FALSE);
  }

  // Hands the gathered character data to the element it belongs to: the
  // tail of the element closed last, or else the text of the open element.
  void Gesammeltes_Ablegen() {
    // In "<a>x<b>y</b>z</a>", "x" becomes the text of a when b begins, "y" the text of b when b
    // ends, and "z" the tail of b when a ends. Empty text sets nothing.
    if (gesammelt_.empty()) return;
    if (zuletzt_geschlossen_ != nullptr) {
      dokument_->Tail_Setzen(*zuletzt_geschlossen_, gesammelt_);
    } else if (!offen_.empty()) {
      dokument_->Text_Setzen(*offen_.back().element, gesammelt_);
    }
    gesammelt_.clear();
  }

  static void XMLCALL Start(void* daten, const XML_Char* name,
                            const XML_Char** attribute) {
    Leser& l = *static_cast<Leser*>(daten);
    // Has to come before the stack and zuletzt_geschlossen_ change, because both decide whose text
    // was gathered. Clearing the pointer afterwards makes what follows the new element's text, not
    // the tail of its sibling.
    l.Gesammeltes_Ablegen();
    l.zuletzt_geschlossen_ = nullptr;
    Element* element;
    if (l.offen_.empty()) {
      l.dokument_.emplace(name);
      element = &l.dokument_->Wurzel();
    } else {
      // This reference into offen_ is used up before the push_back below, which may move the
      // entries.
      Offen& eltern = l.offen_.back();
      element = &l.dokument_->Kind_Anhaengen_Nach(*eltern.element,
                                                  eltern.letztes_kind, name);
      eltern.letztes_kind = element;
    }
    if (attribute[0] != nullptr) {
      l.attribute_.clear();
      // Expat's array holds name and value in turn and ends with a null pointer, hence the steps
      // of two. attribute_ is a member so that its memory is used again for the next element.
      for (const XML_Char** a = attribute; *a != nullptr; a += 2) {
        l.attribute_.push_back(Attribut{a[0], a[1]});
      }
      l.dokument_->Attribute_Setzen(*element, l.attribute_);
    }
    l.offen_.push_back(Offen{element, nullptr});
  }

  static void XMLCALL Ende(void* daten, const XML_Char*) {
    Leser& l = *static_cast<Leser*>(daten);
    l.Gesammeltes_Ablegen();
    // Taken before the pop, while the entry still exists. Expat has matched the tags by now, so
    // the stack isn't empty here.
    l.zuletzt_geschlossen_ = l.offen_.back().element;
    l.offen_.pop_back();
    // The document element never has a tail.
    if (l.offen_.empty()) l.zuletzt_geschlossen_ = nullptr;
  }

  static void XMLCALL Zeichen(void* daten, const XML_Char* s, int laenge) {
    Leser& l = *static_cast<Leser*>(daten);
    // Text outside the document element has no owner in the tree and is dropped.
    if (l.offen_.empty()) return;
    l.gesammelt_.append(s, static_cast<std::size_t>(laenge));
  }

  // Expat asks here for encodings it doesn't know itself. The table gives the Unicode character
  // for each byte; without a convert function, each byte stands for one character.
  static int XMLCALL Unbekannte_Kodierung(void* daten, const XML_Char* name,
                                          XML_Encoding* info) {
    Leser& l = *static_cast<Leser*>(daten);
    if (Gleich_Ohne_Gross_Klein(name, "windows-1252") ||
        Gleich_Ohne_Gross_Klein(name, "cp1252")) {
      for (int i = 0; i < 256; ++i) {
        // Byte 0x80 becomes 0x20AC (the euro sign), while 0xE4 stays 0xE4, as windows-1252 agrees
        // with Unicode outside 0x80 to 0x9F. An entry of -1 makes expat reject the byte.
        info->map[i] = (i >= 0x80 && i < 0xA0) ? kWindows1252Oben[i - 0x80] : i;
      }
      info->data = nullptr;
      info->convert = nullptr;
      info->release = nullptr;
      return XML_STATUS_OK;
    }
    l.eigener_grund_ =
        std::string("die Zeichenkodierung „") + name +
        "“ wird nicht unterstützt (möglich sind UTF-8, UTF-16, ISO-8859-1, "
        "US-ASCII und windows-1252)";
    // The encoding is named in the XML declaration, which stands at the start of the file, so the
    // message points there.
    l.eigene_zeile_ = 1;
    l.eigene_spalte_ = 1;
    return XML_STATUS_ERROR;
  }

  static void XMLCALL Uebersprungene_Entitaet(void* daten, const XML_Char* name,
                                              int parameter_entitaet) {
    Leser& l = *static_cast<Leser*>(daten);
    l.Abbrechen(std::string("„") + (parameter_entitaet ? "%" : "&") + name +
                ";“ ist in Vokabeldateien unbekannt; ein „&“ im Text muss "
                "als „&amp;“ stehen (XML: nicht deklarierte Entität)");
  }

  static int XMLCALL Externe_Entitaet(XML_Parser parser, const XML_Char*,
                                      const XML_Char*,
                                      const XML_Char* system_id,
                                      const XML_Char*) {
    // No separate argument was set for this handler, so expat passes the parser itself, and the
    // reader comes from its user data.
    Leser& l = *static_cast<Leser*>(XML_GetUserData(parser));
    l.eigener_grund_ =
        std::string("die Datei verweist auf die Datei „") +
        (system_id ? system_id : "") +
        "“; solchen Verweisen folgt das Programm nicht (XML: externe "
        "Entität)";
    l.eigene_zeile_ = XML_GetCurrentLineNumber(parser);
    l.eigene_spalte_ = XML_GetCurrentColumnNumber(parser) + 1;
    // The error status is enough to stop expat, so XML_StopParser isn't needed here; XML_Parse
    // fails and Stueck reports the reason stored above.
    return XML_STATUS_ERROR;
  }

  std::string_view name_;
  std::optional<Vokabeldokument> dokument_;  // from the document element on
  XML_Parser parser_;
  std::vector<Offen> offen_;
  std::vector<Attribut> attribute_;
  std::string gesammelt_;
  Element* zuletzt_geschlossen_ = nullptr;
  std::string eigener_grund_;
  XML_Size eigene_zeile_ = 0;
  XML_Size eigene_spalte_ = 0;
};

}  // namespace

Vokabeldokument Vokabeldokument_Lesen(Dateisystem& dateisystem,
                                      std::string_view pfad,
                                      Dateistand* stand) {
  Leser leser(pfad);
  dateisystem.Lesen(pfad, 1 << 20, [&](std::string_view stueck, bool letztes) {
    // `stand` may be null. It gets each piece before the parser does, so that it has seen the same
    // bytes the tree is built from. An error in Stueck leaves through dateisystem.Lesen, and the
    // destructor of `leser` frees the parser.
    if (stand != nullptr) stand->Hinzufuegen(stueck);
    leser.Stueck(stueck, letztes);
  });
  return leser.Ergebnis();
}

Vokabeldokument Vokabeldokument_Aus_Text(std::string_view inhalt,
                                         std::string_view name) {
  Leser leser(name);
  // The whole text is the first and last piece at once, so errors at the end of the document show
  // up in this call too.
  leser.Stueck(inhalt, true);
  return leser.Ergebnis();
}

}  // namespace zv
