// The help text of the tool.
#pragma once

#include <ostream>

namespace zv {

inline constexpr const char* kProgrammversion = "1.3";

// Writes the version line and the 43 lines of the help text to `aus`.
void Hilfe(std::ostream& aus);

}  // namespace zv
