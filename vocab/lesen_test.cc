/*
 * Checks the vocabulary reader by turning small XML strings into trees and comparing each tree,
 * written out as one line of text, with the expected line. Broken input takes a second path: the
 * thrown Fehler is caught and its German message is searched for the expected wording, line and
 * column. Two tables of cases cover the encodings and the error messages. Larger generated inputs
 * cover entity expansion, reading in pieces and very deep nesting, and two tests go through a real
 * file in a temporary folder.
 */
#include "vocab/lesen.h"

#include <gtest/gtest.h>

#include <string>

#include "system/fehler.h"
#include "tests/testhilfen.h"
#include "vocab/speichern.h"

namespace zv {
namespace {

// A readable rendering of a tree: every element with its attributes, text
// and tail, so that two trees can be compared as texts.
std::string Baum(const Element& e) {
  // The form is `(name attr=[value] text=[...] child ...)tail=[...]`. A tail stands after the
  // closing bracket because it belongs behind the element's end tag, and a text or tail that is
  // absent prints nothing. The function calls itself for each child, so its stack use grows with
  // the depth of the tree.
  std::string s = "(" + std::string(e.Name());
  for (const Attribut& a : e.Attribute()) {
    s += " " + std::string(a.name) + "=[" + std::string(a.wert) + "]";
  }
  if (auto t = e.Text()) s += " text=[" + std::string(*t) + "]";
  for (Element* k = e.Erstes_Kind(); k != nullptr; k = k->Naechstes()) {
    s += " " + Baum(*k);
  }
  s += ")";
  if (auto t = e.Tail()) s += "tail=[" + std::string(*t) + "]";
  return s;
}

std::string Gelesen(std::string_view xml) {
  // The temporary document lives until the end of the full expression, so the root stays valid
  // while Baum walks it; the returned string holds its own copy of everything.
  return Baum(Vokabeldokument_Aus_Text(xml, "t.vok2").Wurzel());
}

// The message of the Fehler that reading `xml` throws.
std::string Lesefehler(std::string_view xml) {
  try {
    Vokabeldokument_Aus_Text(xml, "t.vok2");
  } catch (const Fehler& f) {
    return f.what();
  }
  // Input that reads without an error gives this marker instead of a message, so a search for the
  // expected wording fails and shows what happened. Exceptions other than Fehler pass through to
  // the test framework.
  return "(kein Fehler)";
}

TEST(Lesen, BautTexteTailsKinderUndAttribute) {
  // The attributes are written b before a but expected as a before b, so the tree holds them
  // sorted by name. The line break after `</vok>` lies outside the document element and appears
  // nowhere in the result, while the one after `</vokabelsatz>` is that element's tail.
  EXPECT_EQ(Gelesen("<?xml version=\"1.0\"?>\n"
                    "<vok>\n  <vokabelsatz b=\"2\" a=\"1\">"
                    "<sprzwei>dog</sprzwei><bemerkung/>"
                    "</vokabelsatz>\n</vok>\n"),
            "(vok text=[\n  ] (vokabelsatz a=[1] b=[2] (sprzwei text=[dog]) "
            "(bemerkung))tail=[\n])");
}

TEST(Lesen, NachschlagenFindetDirekteKinderInDokumentreihenfolge) {
  const Vokabeldokument d = Vokabeldokument_Aus_Text(
      "<v><s n=\"1\"><b>x</b><b>y</b></s><t><s n=\"tief\"/></t><s "
      "n=\"2\"/></v>",
      "t.vok2");
  // The `s` with n="tief" sits inside `t`, so a lookup that searched descendants would return
  // three elements here instead of two.
  const std::vector<Element*> saetze = d.Wurzel().Kinder("s");
  // An ASSERT, because the lines below index the vector and would run past its end if elements
  // were missing.
  ASSERT_EQ(saetze.size(), 2u);
  EXPECT_EQ(saetze[0]->Attributwert("n"), "1");
  EXPECT_EQ(saetze[1]->Attributwert("n"), "2");
  EXPECT_EQ(saetze[1]->Attributwert("m"), std::nullopt);
  EXPECT_EQ(saetze[0]->Erstes_Kind("b")->Text(), "x");
  EXPECT_EQ(saetze[1]->Erstes_Kind("b"), nullptr);
  // Both `b` elements are grandchildren of the root, so the root itself reports none.
  EXPECT_TRUE(d.Wurzel().Kinder("b").empty());
}

TEST(Lesen, NormalisiertZeilenumbruecheUndAttributwerte) {
  // In the attribute the tab becomes one space and CR LF also becomes just one, since line ends
  // are reduced to LF before attribute whitespace is replaced. In the text, CR LF and a lone CR
  // each become one LF.
  EXPECT_EQ(Gelesen("<a x=\"1\t2\r\n3\">eins\r\nzwei\rdrei</a>"),
            "(a x=[1 2 3] text=[eins\nzwei\ndrei])");
}

TEST(Lesen, LaesstKommentareAnweisungenUndDoctypeWeg) {
  // The pieces x, y, z and the CDATA content arrive separately but must form a single text. A
  // comment or processing instruction between them must not cut the text off or start a new one.
  EXPECT_EQ(
      Gelesen("<!DOCTYPE a [<!ELEMENT a ANY>]><!--vorn-->"
              "<a>x<!--mitte-->y<?pi z?>z<![CDATA[<&>]]></a><!--hinten-->"),
      "(a text=[xyz<&>])");
}

TEST(Lesen, ErsetztEntitaetenUndZeichenverweise) {
  // The entity's own value contains a decimal and a hexadecimal character reference, so `&gruss;`
  // yields "Grüße" only if these are resolved too. U+1F600 lies beyond 16 bits and must come out
  // as the four UTF-8 bytes F0 9F 98 80.
  EXPECT_EQ(Gelesen("<!DOCTYPE a [<!ENTITY gruss \"Gr&#252;&#xDF;e\">]>"
                    "<a t=\"&lt;&gt;\">&amp;&lt;&gt;&apos;&quot;&#228;&#x1F600;"
                    "&gruss;</a>"),
            "(a t=[<>] text=[&<>'\"ä\xF0\x9F\x98\x80Grüße])");
}

// `bytes` is a std::string rather than a C string because the UTF-16 samples contain zero bytes.
// PrintTo makes the framework show the case name instead of raw bytes.
struct Kodierungsfall {
  const char* name;
  std::string bytes;
  const char* erwartet;
  friend void PrintTo(const Kodierungsfall& f, std::ostream* o) {
    *o << f.name;
  }
};

class Kodierungen : public testing::TestWithParam<Kodierungsfall> {};

TEST_P(Kodierungen, WerdenNachUtf8Gelesen) {
  EXPECT_EQ(Gelesen(GetParam().bytes), GetParam().erwartet);
}

// The length is given explicitly, as the literal would otherwise end at its first zero byte. It is
// 2 bytes of byte-order mark plus 8 characters of 2 bytes each, 18 in all.
const std::string kUtf16LE("\xFF\xFE<\0a\0>\0\xE4\0<\0/\0a\0>\0", 18);
const std::string kUtf16BE("\xFE\xFF\0<\0a\0>\0\xE4\0<\0/\0a\0>", 18);

// The windows-1252 sample uses bytes 0x80, 0x84, 0x93 and 0x94, which ISO-8859-1 assigns to
// control characters, so mixing up the two encodings shows. The US-ASCII sample has to spell ä as
// a character reference because no ASCII byte stands for it. The case names become parts of test
// names and therefore hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lesen, Kodierungen,
    testing::Values(
        Kodierungsfall{"utf8", "<a>K\xC3\xA4se</a>", "(a text=[Käse])"},
        Kodierungsfall{"utf8_bom", "\xEF\xBB\xBF<a>K\xC3\xA4se</a>",
                       "(a text=[Käse])"},
        Kodierungsfall{"utf16le", kUtf16LE, "(a text=[ä])"},
        Kodierungsfall{"utf16be", kUtf16BE, "(a text=[ä])"},
        Kodierungsfall{"latin1",
                       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                       "<a>K\xE4se</a>",
                       "(a text=[Käse])"},
        Kodierungsfall{"ascii",
                       "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>"
                       "<a>K&#228;se</a>",
                       "(a text=[Käse])"},
        Kodierungsfall{"windows1252",
                       "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>"
                       "<a>\x80 \x84\x93\xE4\x94</a>",
                       "(a text=[€ „“ä”])"}),
    [](const auto& info) { return info.param.name; });

struct Fehlerfall {
  const char* name;
  const char* xml;
  const char* meldungsteil;
  friend void PrintTo(const Fehlerfall& f, std::ostream* o) { *o << f.name; }
};

// The trailing underscore keeps the class apart from the function Lesefehler above, which would
// otherwise hide the class name.
class Lesefehler_ : public testing::TestWithParam<Fehlerfall> {};

TEST_P(Lesefehler_, WerdenDeutschMitDateiZeileUndSpalteGemeldet) {
  // Two independent checks follow: the opening that names the file, common to all cases, and the
  // part particular to this case.
  const std::string meldung = Lesefehler(GetParam().xml);
  EXPECT_NE(meldung.find("Die Datei „t.vok2“ kann nicht gelesen werden"),
            std::string::npos)
      << meldung;
  EXPECT_NE(meldung.find(GetParam().meldungsteil), std::string::npos)
      << meldung;
}

// Columns count from 1. In `<a>Tom & Jerry</a>` the sign follows three characters of tag and "Tom
// ", hence column 8; the cut-off input is 10 characters long and is reported at column 11, just
// past its end. An undeclared `&fehlt;` is normally taken for a "&" typed by hand, but with an
// external DTD or a parameter entity reference it might be declared elsewhere, so the message
// calls it unknown instead of advising `&amp;`.
INSTANTIATE_TEST_SUITE_P(
    Lesen, Lesefehler_,
    testing::Values(
        Fehlerfall{"leer", "", "Die Datei ist leer"},
        Fehlerfall{"nur_leerraum", "  \n", "Die Datei ist leer"},
        Fehlerfall{"falsches_endtag", "<a>\n  <b></a>",
                   "Zeile 2, Spalte 8: Hier wird ein Abschnitt falsch "
                   "geschlossen"},
        Fehlerfall{"abgeschnitten", "<a><b>text",
                   "Zeile 1, Spalte 11: Die Datei hört mittendrin auf"},
        Fehlerfall{"ungueltiges_utf8", "<a>K\xE4se</a>",
                   "ein Zeichen, das so nicht stehen darf"},
        Fehlerfall{"und_zeichen_von_hand", "<a>Tom & Jerry</a>",
                   "Zeile 1, Spalte 8: Das „&“ in „Tom & Jerry“ muss in einer "
                   "Vokabeldatei als „&amp;“ stehen, also „Tom &amp; Jerry“."},
        Fehlerfall{"kleiner_zeichen_von_hand", "<a>1 < 2</a>",
                   "Zeile 1, Spalte 6: Das „<“ in „1 < 2“ muss in einer "
                   "Vokabeldatei als „&lt;“ stehen, also „1 &lt; 2“."},
        Fehlerfall{"unbekannte_kodierung",
                   "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><a/>",
                   "Die Zeichenkodierung „KOI8-R“ wird nicht unterstützt"},
        Fehlerfall{
            "undefiniertes_1252_byte",
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x81</a>",
            "Zeile 1"},
        Fehlerfall{"nicht_deklarierte_entitaet", "<a>&fehlt;</a>",
                   "Das „&“ in „&fehlt;“ muss in einer Vokabeldatei als "
                   "„&amp;“ stehen, also „&amp;fehlt;“"},
        Fehlerfall{"nicht_deklariert_mit_externer_dtd",
                   "<!DOCTYPE a SYSTEM \"vok.dtd\"><a>&fehlt;</a>",
                   "„&fehlt;“ ist in Vokabeldateien unbekannt"},
        Fehlerfall{"nicht_deklariert_nach_parameterentitaet",
                   "<!DOCTYPE a [<!ENTITY % p SYSTEM \"p.ent\"> %p;]>"
                   "<a>&fehlt;</a>",
                   "ist in Vokabeldateien unbekannt"},
        Fehlerfall{
            "externe_entitaet",
            "<!DOCTYPE a [<!ENTITY x SYSTEM \"/etc/hostname\">]><a>&x;</a>",
            "solchen Verweisen folgt das Programm nicht"},
        Fehlerfall{"zwei_wurzeln", "<a/><b/>",
                   "Nach dem Ende der Vokabeln steht noch etwas"},
        Fehlerfall{"doppeltes_attribut", "<a x=\"1\" x=\"2\"/>",
                   "Hier steht eine Angabe doppelt"}),
    [](const auto& info) { return info.param.name; });

// A "&" or "<" typed by hand: the message names the sign, its place and
// the word around it, and what to write there instead; doing exactly
// that once gives a file that reads, with the text as the learner meant
// it.
TEST(Lesen, HandzeichenMitRatDerZumZielFuehrt) {
  struct Fall {
    const char* getippt;
    const char* gemeint;  // the text after following the advice
    std::size_t spalte;
  };
  // The typed text starts at column 25, after 2 spaces, 13 characters of `<vokabelsatz>` and 9 of
  // `<sprzwei>`. For "Grüße & mehr" the sign comes 6 characters later, at 31; counting UTF-8 bytes
  // would give 33. "&lt" without its semicolon is meant as "<", not as the literal letters.
  for (const Fall& f : {
           Fall{"R&B", "R&B", 26},
           Fall{"Q&A", "Q&A", 26},
           Fall{"Tom&Jerry", "Tom&Jerry", 28},
           Fall{"Tom&Jerry show", "Tom&Jerry show", 28},
           Fall{"salt & pepper", "salt & pepper", 30},
           Fall{"&", "&", 25},
           Fall{"AT&T;", "AT&T;", 27},
           Fall{"a < b", "a < b", 27},
           Fall{"&lt", "<", 25},
           Fall{"Grüße & mehr", "Grüße & mehr", 31},
       }) {
    const std::string datei =
        "<vokabeln>\n  <vokabelsatz><sprzwei>" + std::string(f.getippt) +
        "</sprzwei><bemerkung/></vokabelsatz>\n</vokabeln>\n";
    const std::string meldung = Lesefehler(datei);
    EXPECT_NE(
        meldung.find("Zeile 2, Spalte " + std::to_string(f.spalte) + ": "),
        std::string::npos)
        << f.getippt << ": " << meldung;
    // „WORT“ … also „ERSATZ“.
    const std::size_t also = meldung.rfind("also „");
    ASSERT_NE(also, std::string::npos) << meldung;
    const std::size_t e = also + std::string("also „").size();
    // The replacement runs to the last closing quote of the message, which drops the full stop
    // behind it.
    const std::string ersatz = meldung.substr(e, meldung.rfind("“") - e);
    // "Das „&“ in „WORT“ …" or "In „WORT“ fehlt …".
    const std::size_t in = meldung.find("in „") != std::string::npos
                               ? meldung.find("in „")
                               : meldung.find("In „");
    // Both spellings, "in" and "In", have the same length, so one offset serves for either.
    const std::size_t w = in + std::string("in „").size();
    const std::string wort = meldung.substr(w, meldung.find("“", w) - w);
    std::string gemacht = datei;
    const std::size_t stelle = gemacht.find(wort, gemacht.find('\n'));
    ASSERT_NE(stelle, std::string::npos) << wort;
    gemacht.replace(stelle, wort.size(), ersatz);
    // A single replacement must be enough: if the mended file still had an error, the Fehler
    // thrown here would fail the test.
    Vokabeldokument d = Vokabeldokument_Aus_Text(gemacht, "T.vok2");
    EXPECT_EQ(d.Wurzel().Erstes_Kind()->Erstes_Kind("sprzwei")->Text(),
              std::optional<std::string_view>(f.gemeint))
        << f.getippt << ": " << meldung;
  }
}

TEST(Lesen, WeistEntitaetenbombenAb) {
  // Each level multiplies by ten: 10^9 copies when fully expanded.
  std::string exponentiell = "<!DOCTYPE a [<!ENTITY e0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    exponentiell += "<!ENTITY e" + std::to_string(i) + " \"";
    // Each entity refers ten times to the one before it, so a few hundred bytes of declarations
    // stand for about 3 GB of "lol".
    for (int j = 0; j < 10; ++j)
      exponentiell += "&e" + std::to_string(i - 1) + ";";
    exponentiell += "\">";
  }
  exponentiell += "]><a>&e9;</a>";
  EXPECT_NE(Lesefehler(exponentiell).find("vervielfacht ihren Inhalt"),
            std::string::npos);

  // One large entity referenced many times: quadratic growth.
  std::string quadratisch =
      "<!DOCTYPE a [<!ENTITY gross \"" + std::string(100000, 'x') + "\">]><a>";
  // About 240 KB of input would grow to 100,000 × 20,000 = 2 × 10^9 bytes. Nothing is nested here,
  // so a limit on nesting depth alone would not catch it.
  for (int i = 0; i < 20000; ++i) quadratisch += "&gross;";
  quadratisch += "</a>";
  EXPECT_NE(Lesefehler(quadratisch).find("vervielfacht ihren Inhalt"),
            std::string::npos);
}

TEST(Lesen, SammeltZeichendatenUeberStueckgrenzenHinweg) {
  test::Arbeitsordner ordner;
  // Larger than one read piece, with multi-byte characters at every
  // possible offset of a piece boundary.
  std::string text, erwartet;
  while (text.size() < 3u * (1 << 20)) {
    text += "Grüße &amp; ";
    erwartet += "Grüße & ";
  }
  test::Schreiben(ordner / "gross.vok2", "<a><b>" + text + "</b>tail</a>");
  const Vokabeldokument d =
      Vokabeldokument_Lesen(System_Dateisystem(), ordner / "gross.vok2");
  const Element* b = d.Wurzel().Erstes_Kind("b");
  ASSERT_NE(b, nullptr);
  // Compared inside EXPECT_TRUE, so that a failure does not print megabytes of text.
  EXPECT_TRUE(*b->Text() == erwartet);
  EXPECT_EQ(*b->Tail(), "tail");
}

TEST(Lesen, TiefeVerschachtelungOhneAbsturz) {
  // No step may recurse once per level, neither reading, saving nor destroying the tree. Baum does
  // recurse, which is why the result is checked through the serializer, whose walk keeps its own
  // stack of ancestors.
  constexpr int kTiefe = 100000;
  std::string xml;
  for (int i = 0; i < kTiefe; ++i) xml += "<e>";
  xml += "x";
  for (int i = 0; i < kTiefe; ++i) xml += "</e>";
  const Vokabeldokument d = Vokabeldokument_Aus_Text(xml, "tief.vok2");
  const std::string gespeichert = Vokabeldokument_Serialisieren(d);
  // The input is already in saved form apart from the header, so the sizes must agree: 300,000 + 1
  // + 400,000 bytes of XML plus the header line.
  EXPECT_EQ(gespeichert.size(),
            test::Mit_Zeilenumbruch_Der_Plattform(
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n")
                    .size() +
                xml.size());
}

TEST(Lesen, FehlendeDateiWirdMitNamenGemeldet) {
  test::Arbeitsordner ordner;
  try {
    Vokabeldokument_Lesen(System_Dateisystem(), ordner / "fehlt.vok2");
    // Reached only if nothing was thrown; without it a missing error would pass unnoticed.
    FAIL();
  } catch (const Fehler& f) {
    EXPECT_NE(std::string(f.what()).find("fehlt.vok2“ kann nicht gelesen "
                                         "werden: Datei oder Ordner nicht "
                                         "gefunden"),
              std::string::npos)
        << f.what();
  }
}

}  // namespace
}  // namespace zv
