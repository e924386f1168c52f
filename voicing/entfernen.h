// The link removal pass: takes the links to recordings out of the remarks
// of a vocabulary file again. The recordings themselves stay.
#pragma once

#include <ostream>
#include <string_view>

namespace zv {

// Removes every recording link from the remarks of the vocabulary file
// `filename` and saves it in place, atomically, writing the progress lines
// to `aus`. A remark without ".mp3" is never changed; one with ".mp3" and
// "###" keeps what stands before the first "###"; one with ".mp3" and no
// "###" becomes empty. Throws a Fehler on any failure; the file is then
// as it was.
void Vertonungen_Entfernen(std::string_view filename, std::ostream& aus);

}  // namespace zv
