// The console on Windows: UTF-16 to a console window, UTF-8 with CR LF
// when redirected; the wide argument list as UTF-8.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <streambuf>

#include "system/konsole.h"
#include "system/utf16.h"

namespace zv {
namespace {

// A stream buffer that collects the tool's UTF-8 output and writes it to
// a Windows handle in the form that suits it.
class Windows_Ausgabe : public std::streambuf {
 public:
  explicit Windows_Ausgabe(DWORD welche) : handle_(::GetStdHandle(welche)) {
    // A handle of our own: muting the C runtime's stderr for a library
    // (Fehlerausgabe_Stumm) closes the standard one.
    HANDLE eigen = nullptr;
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
        ::DuplicateHandle(::GetCurrentProcess(), handle_, ::GetCurrentProcess(),
                          &eigen, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
      handle_ = eigen;
    }
    DWORD modus = 0;
    konsole_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
               ::GetConsoleMode(handle_, &modus) != 0;
  }

 protected:
  // A failed write (a pipe whose reader has ended, a full disk) fails the
  // stream, so that the program can tell; what follows is dropped.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) puffer_ += static_cast<char>(c);
    if (puffer_.size() >= 8192 && !Ausgeben()) return traits_type::eof();
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    puffer_.append(s, static_cast<std::size_t>(n));
    if (puffer_.size() >= 8192 && !Ausgeben()) return 0;
    return n;
  }
  int sync() override { return Ausgeben() ? 0 : -1; }

 private:
  // False once writing has failed.
  bool Ausgeben() {
    if (gescheitert_) {
      puffer_.clear();
      return false;
    }
    // Only whole UTF-8 sequences are converted; a cut one waits.
    std::size_t ende = puffer_.size();
    std::size_t i = ende;
    while (i > 0 && ende - i < 4 &&
           (static_cast<unsigned char>(puffer_[i - 1]) & 0xC0) == 0x80) {
      --i;
    }
    if (i > 0 && static_cast<unsigned char>(puffer_[i - 1]) >= 0xC0) {
      const unsigned char b = static_cast<unsigned char>(puffer_[i - 1]);
      const std::size_t laenge = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      if (ende - (i - 1) < laenge) ende = i - 1;
    }
    std::string text;
    text.reserve(ende + ende / 16);
    for (std::size_t k = 0; k < ende; ++k) {
      if (puffer_[k] == '\n') text += '\r';
      text += puffer_[k];
    }
    puffer_.erase(0, ende);
    if (text.empty() || handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
      return true;
    }
    bool gelungen;
    if (konsole_) {
      const std::wstring w = Utf16(text);
      DWORD geschrieben = 0;
      gelungen =
          ::WriteConsoleW(handle_, w.data(), static_cast<DWORD>(w.size()),
                          &geschrieben, nullptr) != 0;
    } else {
      DWORD geschrieben = 0;
      gelungen =
          ::WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()),
                      &geschrieben, nullptr) != 0 &&
          geschrieben == text.size();
    }
    gescheitert_ = !gelungen;
    return gelungen;
  }

  HANDLE handle_;
  bool konsole_ = false;
  bool gescheitert_ = false;
  std::string puffer_;
};

// Reads a console window's input as Unicode (ReadConsoleW) and hands it on
// as UTF-8: an answer typed with umlauts arrives as typed, whatever the
// console's code page.
class Windows_Eingabe : public std::streambuf {
 public:
  explicit Windows_Eingabe(HANDLE handle) : handle_(handle) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    wchar_t breit[1024];
    DWORD gelesen = 0;
    if (ende_ || !::ReadConsoleW(handle_, breit, 1024, &gelesen, nullptr) ||
        gelesen == 0) {
      return traits_type::eof();
    }
    // Ctrl-Z at the start of a line ends the input, as it does for every
    // console program (the console hands it over as a character).
    if (rest_.empty() && breit[0] == L'\x1a') {
      ende_ = true;
      return traits_type::eof();
    }
    // A surrogate pair cut at the end of the buffer waits for its half.
    std::wstring text = rest_ + std::wstring(breit, gelesen);
    rest_.clear();
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
      rest_ = text.back();
      text.pop_back();
    }
    puffer_.clear();
    for (char c : Utf8(text)) {
      if (c != '\r') puffer_ += c;
    }
    if (puffer_.empty()) return underflow();
    setg(puffer_.data(), puffer_.data(), puffer_.data() + puffer_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  HANDLE handle_;
  bool ende_ = false;
  std::wstring rest_;
  std::string puffer_;
};

}  // namespace

std::size_t Fehlerausgabe_Breite() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) {
    return 0;
  }
  return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

Konsolenlage Konsole_Erfragen() {
  Konsolenlage lage;
  DWORD prozesse[4];
  lage.prozesse = ::GetConsoleProcessList(prozesse, 4);
  DWORD modus = 0;
  lage.eingabe_ist_konsole =
      ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &modus) != 0;
  lage.ausgabe_ist_konsole =
      ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &modus) != 0;
  // A console shown in Windows Terminal has a hidden stand-in window of
  // this class; it is on the screen all the same.
  const HWND fenster = ::GetConsoleWindow();
  wchar_t klasse[64] = {};
  if (fenster != nullptr) ::GetClassNameW(fenster, klasse, 64);
  lage.fenster_sichtbar = fenster != nullptr &&
                          (::IsWindowVisible(fenster) ||
                           std::wstring_view(klasse) == L"PseudoConsoleWindow");
  return lage;
}

void Fenstertitel_Setzen(std::string_view titel) {
  ::SetConsoleTitleW(Utf16(titel).c_str());
}

void Auf_Eingabetaste_Warten() {
  const HANDLE eingabe = ::GetStdHandle(STD_INPUT_HANDLE);
  ::FlushConsoleInputBuffer(eingabe);
  wchar_t zeichen[256];
  DWORD gelesen = 0;
  ::ReadConsoleW(eingabe, zeichen, 256, &gelesen, nullptr);
}

bool Fehlerausgabe_Ist_Terminal() {
  const HANDLE h = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD modus = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE &&
         ::GetConsoleMode(h, &modus) != 0;
}

void Konsole_Einrichten() {
  // Never freed: the streams are flushed once more at exit, after static
  // objects of this file would already be gone.
  std::cout.rdbuf(new Windows_Ausgabe(STD_OUTPUT_HANDLE));
  std::cerr.rdbuf(new Windows_Ausgabe(STD_ERROR_HANDLE));
  const HANDLE eingabe = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD modus = 0;
  if (eingabe != nullptr && eingabe != INVALID_HANDLE_VALUE &&
      ::GetConsoleMode(eingabe, &modus)) {
    std::cin.rdbuf(new Windows_Eingabe(eingabe));
  }
}

std::vector<std::string> Argumente_Als_Utf8(int argc, wchar_t** argv) {
  std::vector<std::string> argumente;
  for (int i = 0; i < argc; ++i) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0,
                                        nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) {
      ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, s.data(), n, nullptr,
                            nullptr);
    }
    argumente.push_back(std::move(s));
  }
  return argumente;
}

// The C runtime's stderr (what libraries write to) goes to NUL for a
// while. The tool's own error stream writes to the handle it took at the
// start and is not affected.
Fehlerausgabe_Stumm::Fehlerausgabe_Stumm() {
  std::fflush(stderr);
  gesichert_ = ::_dup(2);
  const int null = ::_open("NUL", _O_WRONLY);
  if (gesichert_ >= 0 && null >= 0) ::_dup2(null, 2);
  if (null >= 0) ::_close(null);
}

Fehlerausgabe_Stumm::~Fehlerausgabe_Stumm() {
  if (gesichert_ >= 0) {
    std::fflush(stderr);
    ::_dup2(gesichert_, 2);
    ::_close(gesichert_);
  }
}

}  // namespace zv
