#include "installer/suchpfad.h"

#include <vector>

namespace zv {
namespace {

std::vector<std::string_view> Eintraege(std::string_view pfad) {
  std::vector<std::string_view> eintraege;
  for (;;) {
    const std::size_t trenner = pfad.find(';');
    eintraege.push_back(pfad.substr(0, trenner));
    if (trenner == std::string_view::npos) return eintraege;
    pfad.remove_prefix(trenner + 1);
  }
}

std::string Vergleichsform(std::string_view text) {
  const auto rand = [](char c) { return c == ' ' || c == '\t' || c == '"'; };
  while (!text.empty() && rand(text.front())) text.remove_prefix(1);
  while (!text.empty() && rand(text.back())) text.remove_suffix(1);
  while (text.size() > 1 && (text.back() == '\\' || text.back() == '/')) {
    text.remove_suffix(1);
  }
  std::string form(text);
  for (char& c : form) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '/') c = '\\';
  }
  return form;
}

}  // namespace

bool Nennt_Ordner(std::string_view eintrag, std::string_view ordner,
                  const Aufloeser& aufloesen) {
  const std::string form = Vergleichsform(aufloesen(eintrag));
  return !form.empty() && form == Vergleichsform(ordner);
}

std::string Pfad_Mit_Ordner(std::string_view pfad, std::string_view ordner,
                            const Aufloeser& aufloesen) {
  for (std::string_view eintrag : Eintraege(pfad)) {
    if (Nennt_Ordner(eintrag, ordner, aufloesen)) return std::string(pfad);
  }
  std::string neu(pfad);
  if (!neu.empty() && neu.back() != ';') neu += ';';
  neu += ordner;
  return neu;
}

std::string Pfad_Ohne_Ordner(std::string_view pfad, std::string_view ordner,
                             const Aufloeser& aufloesen) {
  std::string neu;
  bool erster = true;
  for (std::string_view eintrag : Eintraege(pfad)) {
    if (Nennt_Ordner(eintrag, ordner, aufloesen)) continue;
    if (!erster) neu += ';';
    neu += eintrag;
    erster = false;
  }
  return neu;
}

}  // namespace zv
