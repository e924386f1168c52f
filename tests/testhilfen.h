// Helpers shared by the tests: a scratch folder and whole-file access.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zv::test {

// A fresh, empty folder that is removed with everything in it when the
// object goes out of scope.
class Arbeitsordner {
 public:
  Arbeitsordner();
  ~Arbeitsordner();
  Arbeitsordner(const Arbeitsordner&) = delete;
  Arbeitsordner& operator=(const Arbeitsordner&) = delete;

  const std::filesystem::path& Pfad() const { return pfad_; }
  // The path of `name` inside the folder, as a text.
  std::string operator/(std::string_view name) const;

 private:
  std::filesystem::path pfad_;
};

void Schreiben(const std::filesystem::path& pfad, std::string_view inhalt);
std::string Lesen(const std::filesystem::path& pfad);

// The names of the entries of folder `pfad`, sorted, joined by blanks.
std::string Ordnerinhalt(const std::filesystem::path& pfad);

}  // namespace zv::test
