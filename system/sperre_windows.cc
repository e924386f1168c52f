// The lock on Windows: a hidden file beside the vocabulary file, opened
// without sharing and deleted by the system when its handle closes.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <thread>

#include "system/dateien.h"
#include "system/dateien_intern.h"
#include "system/fehler.h"
#include "system/sperre.h"

namespace zv {
namespace {

// The turn of this user's runs: a lock on the first byte of a file that
// stays. Polled, so that the wait has its bound.
class Reihe : public Sperre {
 public:
  explicit Reihe(HANDLE griff) : griff_(griff) {}
  ~Reihe() override { ::CloseHandle(griff_); }
  Reihe(const Reihe&) = delete;
  Reihe& operator=(const Reihe&) = delete;

 private:
  HANDLE griff_;
};

}  // namespace

namespace intern {

std::unique_ptr<Sperre> System_Dateisystem_Basis::Reihe_Abwarten(
    std::string_view pfad, std::chrono::milliseconds frist) {
  const HANDLE h = ::CreateFileW(
      Pfad(pfad).c_str(), GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  const auto ende = std::chrono::steady_clock::now() + frist;
  for (;;) {
    OVERLAPPED stelle{};
    if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                     1, 0, &stelle)) {
      return std::make_unique<Reihe>(h);
    }
    if (::GetLastError() != ERROR_LOCK_VIOLATION ||
        std::chrono::steady_clock::now() >= ende) {
      ::CloseHandle(h);
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace intern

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
