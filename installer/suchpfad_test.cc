#include "installer/suchpfad.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// %LOCALAPPDATA% as on the learner's computer; other text unchanged.
std::string Aufloesen(std::string_view eintrag) {
  std::string text(eintrag);
  const std::string name = "%LOCALAPPDATA%";
  const std::size_t stelle = text.find(name);
  if (stelle != std::string::npos) {
    text.replace(stelle, name.size(), "C:\\Users\\Anna\\AppData\\Local");
  }
  return text;
}

constexpr const char* kOrdner =
    "C:\\Users\\Anna\\AppData\\Local\\Programs\\Zelvarin-Vertonung";

// Spellings Windows resolves to the program's folder: none of them gets
// the folder a second time, and each goes when the program goes.
TEST(Suchpfad, OrdnerInJederSchreibweiseNurEinmal) {
  const std::pair<const char*, const char*> faelle[] = {
      // PATH before, PATH after the installation
      {"", kOrdner},
      {"C:\\Eigenes",
       "C:\\Eigenes;C:\\Users\\Anna\\AppData\\Local\\Programs\\"
       "Zelvarin-Vertonung"},
      {"C:\\Eigenes;",
       "C:\\Eigenes;C:\\Users\\Anna\\AppData\\Local\\"
       "Programs\\Zelvarin-Vertonung"},
      {"C:\\Users\\Anna\\AppData\\Local\\Programs\\Zelvarin-Vertonung\\",
       "C:\\Users\\Anna\\AppData\\Local\\Programs\\Zelvarin-Vertonung\\"},
      {"%LOCALAPPDATA%\\Programs\\Zelvarin-Vertonung;C:\\X",
       "%LOCALAPPDATA%\\Programs\\Zelvarin-Vertonung;C:\\X"},
      {"c:\\users\\anna\\appdata\\local\\programs\\zelvarin-vertonung",
       "c:\\users\\anna\\appdata\\local\\programs\\zelvarin-vertonung"},
      {"C:\\X;\"C:\\Users\\Anna\\AppData\\Local\\Programs\\Zelvarin-"
       "Vertonung\"",
       "C:\\X;\"C:\\Users\\Anna\\AppData\\Local\\Programs\\Zelvarin-"
       "Vertonung\""},
  };
  for (const auto& [vorher, nachher] : faelle) {
    EXPECT_EQ(Pfad_Mit_Ordner(vorher, kOrdner, &Aufloesen), nachher) << vorher;
  }
}

// Windows ignores case for every letter; a REG_SZ value expands nothing,
// so "%LOCALAPPDATA%\…" written there names no folder and the program's
// folder is added (and that entry of the learner's stays on uninstalling).
TEST(Suchpfad, GrossUndKleinWieWindowsUndNurAufgeloestWoDerTypEsTut) {
  const std::string ordner = "C:\\Users\\Jürgen\\AppData\\Local\\Programs\\Z";
  EXPECT_TRUE(Nennt_Ordner("C:\\USERS\\JÜRGEN\\APPDATA\\LOCAL\\PROGRAMS\\Z",
                           ordner, &Aufloesen));
  EXPECT_TRUE(Nennt_Ordner("c:\\users\\jürgen\\appdata\\local\\programs\\z\\",
                           ordner, &Aufloesen));
  EXPECT_TRUE(
      Nennt_Ordner("C:\\Users\\ЁЖИК\\Ω", "c:\\users\\ёжик\\ω", &Aufloesen));
  EXPECT_FALSE(Nennt_Ordner("C:\\Users\\Jurgen\\AppData\\Local\\Programs\\Z",
                            ordner, &Aufloesen));
  EXPECT_FALSE(Nennt_Ordner("C:\\Straße", "C:\\STRASSE", &Aufloesen));

  const auto wie_geschrieben = [](std::string_view e) {
    return std::string(e);
  };
  const std::string sz = "%LOCALAPPDATA%\\Programs\\Zelvarin-Vertonung;C:\\X";
  const std::string mit = Pfad_Mit_Ordner(sz, kOrdner, wie_geschrieben);
  EXPECT_EQ(mit, sz + ";" + kOrdner);
  EXPECT_EQ(Pfad_Ohne_Ordner(mit, kOrdner, wie_geschrieben), sz);
}

TEST(Suchpfad, AustragenLaesstJedenAnderenEintrag) {
  const std::pair<const char*, const char*> faelle[] = {
      {"C:\\Eigenes;C:\\Users\\Anna\\AppData\\Local\\Programs\\"
       "Zelvarin-Vertonung",
       "C:\\Eigenes"},
      {"%LOCALAPPDATA%\\Programs\\Zelvarin-Vertonung\\;C:\\A;;C:\\B;"
       "C:\\Users\\Anna\\AppData\\Local\\Programs\\Zelvarin-Vertonung",
       "C:\\A;;C:\\B"},
      {kOrdner, ""},
      {"C:\\A;%PFAD%;C:\\Zelvarin-Vertonung",
       "C:\\A;%PFAD%;C:\\Zelvarin-Vertonung"},
      {"", ""},
  };
  for (const auto& [vorher, nachher] : faelle) {
    EXPECT_EQ(Pfad_Ohne_Ordner(vorher, kOrdner, &Aufloesen), nachher) << vorher;
  }
}

// Installing and uninstalling give back every byte: the learner's own ";"
// at the end of PATH stays, and one the installation added goes, also
// after the learner changed PATH meanwhile.
TEST(Suchpfad, HinUndZurueckJedesByte) {
  for (const std::string vorher : {"C:\\A", "C:\\A;", "C:\\A;;", ""}) {
    const bool eigenes_ende = !vorher.empty() && vorher.back() == ';';
    const std::string mit = Pfad_Mit_Ordner(vorher, kOrdner, &Aufloesen);
    EXPECT_EQ(Pfad_Ohne_Ordner(mit, kOrdner, &Aufloesen, eigenes_ende), vorher)
        << vorher;
    EXPECT_EQ(Pfad_Ohne_Ordner(mit + ";C:\\Python", kOrdner, &Aufloesen,
                               eigenes_ende),
              (vorher.empty() ? ""
               : eigenes_ende ? vorher
                              : vorher + ";") +
                  "C:\\Python")
        << vorher;
  }
}

}  // namespace
}  // namespace zv
