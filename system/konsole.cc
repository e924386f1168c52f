#include "system/konsole.h"

#include <iostream>

namespace zv {

#ifndef _WIN32
void Konsole_Einrichten() {
  // Lines are flushed where the tool decides; no sync with C stdio needed.
  std::ios::sync_with_stdio(false);
}
#endif

}  // namespace zv
