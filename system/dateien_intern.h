// Pieces that the POSIX and the Windows file access share.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace zv::intern {

[[noreturn]] void Lesefehler(std::string_view pfad, std::error_code ec);
[[noreturn]] void Schreibfehler(std::string_view pfad, std::error_code ec);

// The file that replacing `pfad` writes: `pfad` itself, or the file a
// link at `pfad` points to.
std::filesystem::path Ersetzungsziel(std::string_view pfad);

// A fresh name for the temporary file that will replace `ziel`, in the
// same folder, unique within process `prozess`.
std::filesystem::path Temporaerer_Pfad(const std::filesystem::path& ziel,
                                       unsigned long prozess);

}  // namespace zv::intern
