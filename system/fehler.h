// The one exception type of the tool. Every failure that ends a run is a
// Fehler carrying a complete German message; main() prints it on stderr
// and ends with exit status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace zv {

class Fehler : public std::runtime_error {
 public:
  // Whether the same request may well succeed a little later: a dropped
  // or refused connection, a time-out. Everything else is final.
  enum class Art { kEndgueltig, kVoruebergehend };

  explicit Fehler(const std::string& meldung, Art art = Art::kEndgueltig)
      : std::runtime_error(meldung), art_(art) {}

  bool Voruebergehend() const { return art_ == Art::kVoruebergehend; }

 private:
  Art art_;
};

}  // namespace zv
