/*
 * Checks the saved form byte by byte and the act of replacing a file on disk. Most cases read an
 * XML string with the real reader and serialize the tree again, so reader and writer are tested as
 * a pair. Trees that the writer must refuse are built directly instead. The tests with a fixture
 * save over an existing file in a temporary folder and then look at both its content and what else
 * lies in the folder.
 */
#include "vocab/speichern.h"

#include <gtest/gtest.h>

#include <string>

#include "commit/vokabelsicherung.h"
#include "system/fehler.h"
#include "tests/testhilfen.h"
#include "vocab/lesen.h"

namespace zv {
namespace {

// Ends in a plain LF to match the default break of Gespeichert, not the platform's, so the table
// of cases expects the same bytes on every system.
const std::string kKopf = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

std::string Gespeichert(std::string_view xml, std::string_view umbruch = "\n") {
  return Vokabeldokument_Serialisieren(Vokabeldokument_Aus_Text(xml, "t.vok2"),
                                       umbruch);
}

struct Speicherfall {
  const char* name;
  const char* eingabe;
  const char* ausgabe;  // without the header line
  friend void PrintTo(const Speicherfall& f, std::ostream* o) { *o << f.name; }
};

class Speicherform : public testing::TestWithParam<Speicherfall> {};

TEST_P(Speicherform, IstByteGenau) {
  EXPECT_EQ(Gespeichert(GetParam().eingabe), kKopf + GetParam().ausgabe);
}

// Escaping depends on the place: a double quote stays as it is in text but becomes `&quot;` in an
// attribute, while an apostrophe is never escaped. LF and tab in attributes need references
// because a reader turns the bare characters into spaces, and a bare CR in text would come back as
// LF. Names cannot contain references, so ü is written there as the single byte FC. U+1F600
// appears as its decimal value, 128512.
INSTANTIATE_TEST_SUITE_P(
    Speichern, Speicherform,
    testing::Values(
        Speicherfall{"umlaut_latin1",
                     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                     "<v><sprzwei>K\xE4se</sprzwei></v>",
                     "<v><sprzwei>K&#228;se</sprzwei></v>"},
        Speicherfall{"zeichenverweis", "<v>K&#228;se</v>", "<v>K&#228;se</v>"},
        Speicherfall{"entitaeten_im_text", "<v>&amp;&lt;&apos;&quot;></v>",
                     "<v>&amp;&lt;'\"&gt;</v>"},
        Speicherfall{"leeres_element", "<v><bemerkung/></v>",
                     "<v><bemerkung></bemerkung></v>"},
        Speicherfall{"kommentar_pi_doctype",
                     "<?xml version=\"1.0\"?><!DOCTYPE v><!--k--><v>a<!--k-->b"
                     "<?p?></v><!--k-->",
                     "<v>ab</v>"},
        Speicherfall{"attributreihenfolge", "<v b=\"2\" a=\"1\"/>",
                     "<v a=\"1\" b=\"2\"></v>"},
        Speicherfall{"attributmaskierung", "<v a='&amp;&gt;\"&apos;'/>",
                     "<v a=\"&amp;&gt;&quot;'\"></v>"},
        Speicherfall{"ausserhalb_bmp", "<v>\xF0\x9F\x98\x80</v>",
                     "<v>&#128512;</v>"},
        Speicherfall{"einrueckung", "<v>\n  <a>x</a>\n  <b/>\n</v>\n",
                     "<v>\n  <a>x</a>\n  <b></b>\n</v>"},
        // Mended forms: each of these reads back to the same tree.
        Speicherfall{"leeres_html_element", "<v><br/><img>x</img></v>",
                     "<v><br></br><img>x</img></v>"},
        Speicherfall{"script_und_style",
                     "<v><script>a&lt;b</script>"
                     "<STYLE>&amp;</STYLE></v>",
                     "<v><script>a&lt;b</script><STYLE>&amp;</STYLE></v>"},
        Speicherfall{"kleiner_im_attribut", "<v a=\"&lt;\"/>",
                     "<v a=\"&lt;\"></v>"},
        Speicherfall{"steuerzeichen_im_attribut",
                     "<v a=\"1&#10;2&#13;3&#9;4\"/>",
                     "<v a=\"1&#10;2&#13;3&#9;4\"></v>"},
        Speicherfall{"cr_im_text", "<v>a&#13;b</v>", "<v>a&#13;b</v>"},
        Speicherfall{"latin1_im_namen", "<v\xC3\xBC \xC3\xA4=\"1\"/>",
                     "<v\xFC \xE4=\"1\"></v\xFC>"}),
    [](const auto& info) { return info.param.name; });

TEST(Speichern, SchreibtDenZeilenumbruchDerPlattform) {
  // The chosen break is used in the header, in texts and in tails alike. Nothing follows the end
  // tag of the root.
  EXPECT_EQ(Gespeichert("<v>\n  <a>x\ny</a>\n</v>", "\r\n"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
            "<v>\r\n  <a>x\r\ny</a>\r\n</v>");
}

TEST(Speichern, GespeichertesLiestSichZumSelbenBaumZurueck) {
  // Saved once, the form is stable: read and saved again, the same bytes.
  const char* faelle[] = {
      "<v a=\"&lt;\t&#10;&#13;\" b=\"&quot;'\">x&#13;\ny<br/>z<script>"
      "&lt;/script&gt;</script></v>",
      "<v\xC3\xBC>\xC3\xBC&#xFFFD;&#x10FFFF;</v\xC3\xBC>",
      "<v>\n  <vokabelsatz id=\"1\"><sprzwei> </sprzwei></vokabelsatz>\n</v>",
  };
  for (const char* fall : faelle) {
    const std::string einmal = Gespeichert(fall);
    EXPECT_EQ(Gespeichert(einmal), einmal) << fall;
    // The LF form read back and saved with CR LF must equal the direct CR LF save, so the break
    // style leaves no trace in the tree.
    EXPECT_EQ(Gespeichert(einmal, "\r\n"), Gespeichert(fall, "\r\n")) << fall;
  }
}

TEST(Speichern, WeistNichtDarstellbaresAb) {
  Vokabeldokument d("v");
  // In a text this character would simply become `&#945;`, but a name has no such way out.
  d.Kind_Anhaengen(d.Wurzel(), "\xCE\xB1");  // Greek alpha: not in ISO-8859-1
  EXPECT_THROW(Vokabeldokument_Serialisieren(d), Fehler);

  Vokabeldokument steuer("v");
  // XML 1.0 forbids U+0001 even as a character reference, so escaping cannot help.
  steuer.Text_Setzen(steuer.Wurzel(), "a\x01");
  EXPECT_THROW(Vokabeldokument_Serialisieren(steuer), Fehler);

  Vokabeldokument kaputt("v");
  // The byte FF can start no UTF-8 sequence, so decoding gives length 0 and the writer throws.
  kaputt.Text_Setzen(kaputt.Wurzel(), "a\xFF");
  EXPECT_THROW(Vokabeldokument_Serialisieren(kaputt), Fehler);
}

class Speichern_Auf_Platte : public testing::Test {
 protected:
  void SetUp() override { test::Schreiben(ziel_, kAlt); }

  test::Arbeitsordner ordner_;
  // Depends on `ordner_` being constructed first, hence the order of the members.
  const std::string ziel_ = ordner_ / "T.vok2";
  const std::string kAlt = "alter Inhalt, unersetzlich\n";
};

TEST_F(Speichern_Auf_Platte, ErsetztDieDatei) {
  Vokabeldokument d("v");
  Vokabeldokument_Speichern(System_Dateisystem(), d, ziel_);
  EXPECT_EQ(test::Lesen(ziel_),
            std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") +
                std::string(kZeilenumbruch) + "<v></v>");
  // The folder must hold the target alone, with no temporary file left over.
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T.vok2");
}

TEST_F(Speichern_Auf_Platte, NichtDarstellbaresLaesstDieDateiUnberuehrt) {
  // The root's own name cannot be written, so the save fails at the very first tag, yet the old
  // content must survive.
  Vokabeldokument d("\xCE\xB1");
  EXPECT_THROW(Vokabeldokument_Speichern(System_Dateisystem(), d, ziel_),
               Fehler);
  EXPECT_EQ(test::Lesen(ziel_), kAlt);
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T.vok2");
}

TEST_F(Speichern_Auf_Platte, FehlenderOrdnerWirdGemeldet) {
  Vokabeldokument d("v");
  // The save must report the missing folder as a Fehler instead of passing silently.
  EXPECT_THROW(Vokabeldokument_Speichern(System_Dateisystem(), d,
                                         ordner_ / "fehlt/T.vok2"),
               Fehler);
}

}  // namespace
}  // namespace zv
