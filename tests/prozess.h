// Running the built program as a learner would, for end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace zv::test {

struct Lauf {
  int status = -1;    // the exit status
  std::string aus;     // standard output, CR LF turned into LF
  std::string fehler;  // the error stream, CR LF turned into LF
  std::string aus_roh; // standard output as written
};

// Runs Zelvarin-Vertonung with `argumente` in the folder `arbeitsordner`
// and waits for it (at most two minutes). The program is the one built
// with the tests, or the one that the environment variable ZV_PROGRAMM
// names; ZV_EMULATOR, when set, is put in front (for the Windows build
// under Wine).
Lauf Ausfuehren(const std::vector<std::string>& argumente,
                const std::string& arbeitsordner);

// True when the program under test is the Windows build (the environment
// variable ZV_WINDOWS is set): saved files and console lines end in CR LF
// and the offline voice is not built in.
bool Windows_Programm();

// `text` with LF line breaks as the program under test writes them.
std::string Mit_Zeilenumbruch(std::string_view text);

}  // namespace zv::test
