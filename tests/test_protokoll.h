// The output of a pass caught in memory, for tests: its lines and notes.
#pragma once

#include <sstream>

#include "system/statuszeile.h"
#include "voicing/protokoll.h"

namespace zv::test {

struct Test_Protokoll {
  std::ostringstream aus;     // the console lines
  std::ostringstream fehler;  // the notes
  Statuszeile status{fehler, false};
  Protokoll protokoll{aus, status};
};

}  // namespace zv::test
