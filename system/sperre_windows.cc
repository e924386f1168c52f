// The lock on Windows: a hidden file beside the vocabulary file, opened
// without sharing and deleted by the system when its handle closes.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "system/dateien.h"
#include "system/dateien_intern.h"
#include "system/fehler.h"
#include "system/sperre.h"

namespace zv {

Dateisperre::Dateisperre(std::string_view pfad)
    : sperrdatei_(Sperrdatei(pfad)) {
  const HANDLE h = ::CreateFileW(
      sperrdatei_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    griff_ = reinterpret_cast<long long>(h);
    return;
  }
  const DWORD grund = ::GetLastError();
  if (grund == ERROR_SHARING_VIOLATION || grund == ERROR_LOCK_VIOLATION) {
    intern::Sperre_Belegt(pfad);
  }
  // A folder that can't be written: nothing can be saved there either.
}

Dateisperre::~Dateisperre() {
  if (griff_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(griff_));
}

}  // namespace zv
