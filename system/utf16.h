// Converting between the tool's UTF-8 texts and Windows' UTF-16 (Windows
// only).
#pragma once

#include <string>
#include <string_view>

namespace zv {

std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace zv
