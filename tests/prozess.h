// Running the built program as a learner would, for end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace zv::test {

struct Lauf {
  int status = -1;    // the exit status
  std::string aus;    // standard output, CR LF turned into LF
  std::string fehler; // the error stream
};

// Runs Zelvarin-Vertonung with `argumente` in the folder `arbeitsordner`
// and waits for it (at most two minutes). The program is the one built
// with the tests, or the one that the environment variable ZV_PROGRAMM
// names; ZV_EMULATOR, when set, is put in front (for the Windows build
// under Wine).
Lauf Ausfuehren(const std::vector<std::string>& argumente,
                const std::string& arbeitsordner);

}  // namespace zv::test
