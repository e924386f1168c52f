// The in-memory tree of a vocabulary file.
//
// A Vokabeldokument holds the document element of a file and everything
// below it; nothing else of the file (declaration, comments, processing
// instructions, doctype) is kept. All elements and texts live in one store
// owned by the document, so building, walking and freeing a tree never
// recurses, however deep it is. Elements are handed out by pointer or
// reference; they stay valid as long as their document lives.
//
// Texts are UTF-8. An absent text and an empty text are the same thing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zv {

struct Attribut {
  std::string_view name;
  std::string_view wert;
};

class Element {
 public:
  std::string_view Name() const { return {name_, name_laenge_}; }

  // The character data between the start tag and the first child (or the
  // end tag), or nothing when there is none.
  std::optional<std::string_view> Text() const {
    if (text_laenge_ == 0) return std::nullopt;
    return std::string_view(text_, text_laenge_);
  }

  // The character data after the end tag, up to the next sibling or the
  // parent's end tag, or nothing when there is none.
  std::optional<std::string_view> Tail() const {
    if (tail_laenge_ == 0) return std::nullopt;
    return std::string_view(tail_, tail_laenge_);
  }

  // The attributes, in ascending order of their names (by code point).
  std::span<const Attribut> Attribute() const {
    return {attribute_, anzahl_attribute_};
  }

  // The value of attribute `name`, or nothing.
  std::optional<std::string_view> Attributwert(std::string_view name) const;

  // Walking the children: the first child, and each child's next sibling.
  Element* Erstes_Kind() const { return erstes_kind_; }
  Element* Naechstes() const { return naechstes_; }

  // The first direct child named `name`, or nullptr.
  Element* Erstes_Kind(std::string_view name) const;

  // All direct children named `name`, in document order.
  std::vector<Element*> Kinder(std::string_view name) const;

 private:
  friend class Vokabeldokument;

  // Starts and lengths apart: 64 bytes an element rather than 80, for
  // files of hundreds of thousands of them. The document's store keeps
  // every text under 4 GiB.
  const char* name_ = nullptr;
  const char* text_ = nullptr;
  const char* tail_ = nullptr;
  const Attribut* attribute_ = nullptr;
  Element* erstes_kind_ = nullptr;
  Element* naechstes_ = nullptr;
  std::uint32_t name_laenge_ = 0;
  std::uint32_t text_laenge_ = 0;
  std::uint32_t tail_laenge_ = 0;
  std::uint32_t anzahl_attribute_ = 0;
};

class Vokabeldokument {
 public:
  // A document whose document element is named `wurzelname`.
  explicit Vokabeldokument(std::string_view wurzelname);
  Vokabeldokument(Vokabeldokument&&) noexcept;
  Vokabeldokument& operator=(Vokabeldokument&&) noexcept;
  ~Vokabeldokument();

  Element& Wurzel() { return *wurzel_; }
  const Element& Wurzel() const { return *wurzel_; }

  // Sets the text of `element` to a copy of `text`; empty makes it absent.
  void Text_Setzen(Element& element, std::string_view text);

  // Sets the tail of `element` to a copy of `tail`; empty makes it absent.
  // The document element never has a tail: saving ignores it there.
  void Tail_Setzen(Element& element, std::string_view tail);

  // Replaces the attributes of `element` by copies of `attribute`, sorted
  // by name. Names must be distinct.
  void Attribute_Setzen(Element& element, std::span<const Attribut> attribute);

  // Creates a new element named `name` as the last child of `eltern`.
  Element& Kind_Anhaengen(Element& eltern, std::string_view name);

  // Like Kind_Anhaengen, for builders that track the last child
  // themselves: appends after `letztes_kind` (nullptr when `eltern` has no
  // children yet) in constant time.
  Element& Kind_Anhaengen_Nach(Element& eltern, Element* letztes_kind,
                               std::string_view name);

 private:
  // Copies `text` into the store.
  std::string_view Ablegen(std::string_view text);
  // Like Ablegen, but equal texts share one copy (for names, which repeat
  // throughout a file).
  std::string_view Geteilt_Ablegen(std::string_view text);
  // Ablegen for texts and tails: short whitespace is shared.
  std::string_view Text_Ablegen(std::string_view text);
  void* Platz(std::size_t groesse, std::size_t ausrichtung);
  Element& Neues_Element(std::string_view name);

  struct Block {
    std::unique_ptr<char[]> daten;
    std::size_t groesse;
  };
  std::vector<Block> bloecke_;
  std::unordered_set<std::string_view> geteilt_;
  char* frei_ = nullptr;
  std::size_t rest_ = 0;
  Element* wurzel_ = nullptr;
};

}  // namespace zv
