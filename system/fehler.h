// The one exception type of the tool. Every failure that ends a run is a
// Fehler carrying a complete German message; main() prints it on stderr
// and ends with exit status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace zv {

class Fehler : public std::runtime_error {
 public:
  explicit Fehler(const std::string& meldung) : std::runtime_error(meldung) {}
};

}  // namespace zv
