// Latin letters typed as a plain letter followed by a combining accent
// ("n" and U+0303 for "ñ", as some systems and keyboards store them), put
// together into the one letter that voices read.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// `text` with every plain letter followed by a combining accent that
// together make a letter of Latin-1 or Latin Extended-A ("à" to "ž")
// replaced by that letter; everything else as it was.
std::string Akzente_Zusammensetzen(std::string_view text);

}  // namespace zv
