// Lookups within a vocabulary entry that both passes share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vocab/vokabeldokument.h"

namespace zv {

// The first child of entry `satz` named `name`; throws a Fehler naming the
// file and the entry's position (1-based `nummer`) when it has none.
Element& Pflichtkind(Element& satz, std::string_view name,
                     std::string_view filename, std::size_t nummer);

// The text as the console shows it: "None" when it is absent.
std::string_view Oder_None(const std::optional<std::string_view>& text);

}  // namespace zv
