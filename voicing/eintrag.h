// Which entries of a vocabulary file a voicing pass voices: those with a
// second-language text whose remark has no recording yet.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "vocab/vokabeldokument.h"

namespace zv {

// The text of entry `satz` when a voicing pass voices it: it has a text,
// and its remark (if any) no ".mp3"; else nothing.
std::optional<std::string_view> Zu_Vertonen(const Element& satz);

// The texts of the entries of `dokument` that a voicing pass would voice,
// in document order.
std::vector<std::string_view> Zu_Vertonende_Texte(Vokabeldokument& dokument);

}  // namespace zv
