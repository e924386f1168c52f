/* MinGW-w64 declares alloca in <malloc.h> and has no <alloca.h>, which
   the code wasm2c writes includes outside MSVC. */
#pragma once
#include <malloc.h>
