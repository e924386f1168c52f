// The user's search path (PATH) as the installer changes it: the
// program's folder in it once, and out of it again, every other entry as
// the learner wrote it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zv {

// Expands %NAME% references in an entry as Windows does for the value's
// type: in a REG_EXPAND_SZ value; in a REG_SZ value they stay as written
// (and name no folder).
using Aufloeser = std::function<std::string(std::string_view)>;

// True when the PATH entry `eintrag` names the folder `ordner`, as Windows
// resolves it: variables expanded by `aufloesen`, surrounding blanks and
// quotes and trailing "\" or "/" ignored, letters compared without case
// as Windows compares them (also "Ü" and "ü", Greek and Cyrillic).
bool Nennt_Ordner(std::string_view eintrag, std::string_view ordner,
                  const Aufloeser& aufloesen);

// `pfad` with `ordner` added at its end, unless an entry already names it
// (then `pfad` unchanged).
std::string Pfad_Mit_Ordner(std::string_view pfad, std::string_view ordner,
                            const Aufloeser& aufloesen);

// `pfad` without the entries that name `ordner`; every other entry, and
// every separator between them, as it was. `eigenes_ende`: the ";" before
// a last entry that goes was the learner's own (the PATH ended with it
// when the folder was added), and stays.
std::string Pfad_Ohne_Ordner(std::string_view pfad, std::string_view ordner,
                             const Aufloeser& aufloesen,
                             bool eigenes_ende = false);

}  // namespace zv
