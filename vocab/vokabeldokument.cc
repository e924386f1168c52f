/*
 * Builds and searches a tree of named nodes whose nodes, attribute arrays and strings all sit in
 * large memory blocks that are released together with the document. The setters copy their input
 * through Ablegen or Geteilt_Ablegen, which take space from Platz, and then point the node at the
 * copy. A replaced string stays in its block until the document goes, so views handed out earlier
 * remain readable.
 */
#include "vocab/vokabeldokument.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "system/fehler.h"

namespace zv {
namespace {
constexpr std::size_t kBlockgroesse = 1 << 20;
}

std::optional<std::string_view> Element::Attributwert(
    std::string_view name) const {
  // A linear scan. An attribute with an empty value comes back as an empty view, not as nullopt,
  // so callers can tell it from a missing one.
  for (const Attribut& a : Attribute()) {
    if (a.name == name) return a.wert;
  }
  return std::nullopt;
}

Element* Element::Erstes_Kind(std::string_view name) const {
  for (Element* k = erstes_kind_; k != nullptr; k = k->naechstes_) {
    if (k->Name() == name) return k;
  }
  return nullptr;
}

std::vector<Element*> Element::Kinder(std::string_view name) const {
  std::vector<Element*> kinder;
  for (Element* k = erstes_kind_; k != nullptr; k = k->naechstes_) {
    if (k->Name() == name) kinder.push_back(k);
  }
  return kinder;
}

Vokabeldokument::Vokabeldokument(std::string_view wurzelname) {
  wurzel_ = &Neues_Element(wurzelname);
}

Vokabeldokument::Vokabeldokument(Vokabeldokument&&) noexcept = default;
Vokabeldokument& Vokabeldokument::operator=(Vokabeldokument&&) noexcept =
    default;
Vokabeldokument::~Vokabeldokument() = default;

void* Vokabeldokument::Platz(std::size_t groesse, std::size_t ausrichtung) {
  // Padding up to the next aligned address: with alignment 8 and an address of remainder 5, (8 -
  // 5) % 8 gives 3. The outer modulo turns 8 into 0 when the address already fits.
  std::size_t versatz =
      (ausrichtung - reinterpret_cast<std::uintptr_t>(frei_) % ausrichtung) %
      ausrichtung;
  if (frei_ == nullptr || versatz + groesse > rest_) {
    // Large pieces get a block of their own, so that the current block's
    // free space is not wasted.
    const std::size_t blockgroesse =
        std::max(kBlockgroesse, groesse + alignof(std::max_align_t));
    Block block{std::unique_ptr<char[]>(new char[blockgroesse]), blockgroesse};
    char* anfang = block.daten.get();
    // A 2 MiB text arriving while a block is in use ends here: frei_ and rest_ stay untouched, and
    // small pieces go on filling the current block. With no block yet, the large one becomes the
    // current block instead.
    if (blockgroesse > kBlockgroesse && frei_ != nullptr) {
      bloecke_.push_back(std::move(block));
      return anfang;  // new[] of char is aligned for any fundamental type
    }
    bloecke_.push_back(std::move(block));
    frei_ = anfang;
    rest_ = blockgroesse;
    versatz = 0;
  }
  char* ergebnis = frei_ + versatz;
  frei_ += versatz + groesse;
  rest_ -= versatz + groesse;
  return ergebnis;
}

std::string_view Vokabeldokument::Ablegen(std::string_view text) {
  if (text.empty()) return {};
  // Elements store lengths in 32 bits; this check keeps the casts in the setters lossless.
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw Fehler(
        "Ein Text der Datei ist größer als 4 GB und kann nicht "
        "bearbeitet werden.");
  }
  char* ziel = static_cast<char*>(Platz(text.size(), 1));
  std::memcpy(ziel, text.data(), text.size());
  return {ziel, text.size()};
}

std::string_view Vokabeldokument::Geteilt_Ablegen(std::string_view text) {
  if (text.empty()) return {};
  auto gefunden = geteilt_.find(text);
  if (gefunden != geteilt_.end()) return *gefunden;
  const std::string_view abgelegt = Ablegen(text);
  // The key must view the stored copy, because the caller's text may be gone while the set still
  // compares against it.
  geteilt_.insert(abgelegt);
  return abgelegt;
}

std::string_view Vokabeldokument::Text_Ablegen(std::string_view text) {
  // Indentation between elements repeats all over a file: keep it once.
  if (text.size() <= 32 &&
      text.find_first_not_of(" \t\n") == std::string_view::npos) {
    return Geteilt_Ablegen(text);
  }
  return Ablegen(text);
}

Element& Vokabeldokument::Neues_Element(std::string_view name) {
  // The blocks are freed as plain char arrays without running any Element destructor, which is
  // sound only for a trivially destructible type.
  static_assert(std::is_trivially_destructible_v<Element>);
  Element* e = new (Platz(sizeof(Element), alignof(Element))) Element();
  const std::string_view abgelegt = Geteilt_Ablegen(name);
  e->name_ = abgelegt.data();
  e->name_laenge_ = static_cast<std::uint32_t>(abgelegt.size());
  return *e;
}

void Vokabeldokument::Text_Setzen(Element& element, std::string_view text) {
  const std::string_view abgelegt = Text_Ablegen(text);
  element.text_ = abgelegt.data();
  element.text_laenge_ = static_cast<std::uint32_t>(abgelegt.size());
}

void Vokabeldokument::Tail_Setzen(Element& element, std::string_view tail) {
  const std::string_view abgelegt = Text_Ablegen(tail);
  element.tail_ = abgelegt.data();
  element.tail_laenge_ = static_cast<std::uint32_t>(abgelegt.size());
}

void Vokabeldokument::Attribute_Setzen(Element& element,
                                       std::span<const Attribut> attribute) {
  if (attribute.empty()) {
    element.attribute_ = nullptr;
    element.anzahl_attribute_ = 0;
    return;
  }
  Attribut* ziel = static_cast<Attribut*>(
      Platz(sizeof(Attribut) * attribute.size(), alignof(Attribut)));
  // The copies are finished before the element is changed, so the span may be the element's own
  // current attributes.
  for (std::size_t i = 0; i < attribute.size(); ++i) {
    new (&ziel[i]) Attribut{Geteilt_Ablegen(attribute[i].name),
                            Ablegen(attribute[i].wert)};
  }
  // Byte order of UTF-8 is code point order.
  std::sort(
      ziel, ziel + attribute.size(),
      [](const Attribut& a, const Attribut& b) { return a.name < b.name; });
  element.attribute_ = ziel;
  element.anzahl_attribute_ = static_cast<std::uint32_t>(attribute.size());
}

Element& Vokabeldokument::Kind_Anhaengen(Element& eltern,
                                         std::string_view name) {
  Element* letztes = eltern.erstes_kind_;
  // Walks the whole sibling chain, so adding 1,000 children one by one takes about 500,000 steps;
  // Kind_Anhaengen_Nach avoids that.
  while (letztes != nullptr && letztes->naechstes_ != nullptr) {
    letztes = letztes->naechstes_;
  }
  return Kind_Anhaengen_Nach(eltern, letztes, name);
}

Element& Vokabeldokument::Kind_Anhaengen_Nach(Element& eltern,
                                              Element* letztes_kind,
                                              std::string_view name) {
  Element& kind = Neues_Element(name);
  // The caller must pass the true last child. The link is overwritten unchecked, so an earlier
  // child, or nullptr for a parent that has children, would cut the siblings behind it out of the
  // tree.
  if (letztes_kind == nullptr) {
    eltern.erstes_kind_ = &kind;
  } else {
    letztes_kind->naechstes_ = &kind;
  }
  return kind;
}

}  // namespace zv
