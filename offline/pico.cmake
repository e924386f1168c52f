# The offline voice for German, French, Spanish and Italian: its engine,
# WebAssembly translated to C by wabt's wasm2c, and its language files,
# gzip-compressed and embedded in the program. Both come from
# scripts/pico-holen.sh (run here when its folder isn't complete), never
# from the repository.
#   in:  ZV_PICO_QUELLEN (a folder, cache)
#   out: the library pico_motor; ZV_PICO_EINGEBETTET (a source to add)
enable_language(C)
set(ZV_PICO_QUELLEN "${PROJECT_SOURCE_DIR}/build-pico" CACHE PATH
  "The folder of scripts/pico-holen.sh")
if(NOT EXISTS "${ZV_PICO_QUELLEN}/svoxpico.wasm" OR
   NOT EXISTS "${ZV_PICO_QUELLEN}/version" OR
   NOT EXISTS "${ZV_PICO_QUELLEN}/lang/en-GB_ta.bin")
  execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/pico-holen.sh"
                          "${ZV_PICO_QUELLEN}" RESULT_VARIABLE pico_status)
  if(NOT pico_status EQUAL 0)
    message(FATAL_ERROR "scripts/pico-holen.sh failed")
  endif()
endif()
find_program(WASM2C wasm2c REQUIRED)
set(WASM2C_LAUFZEIT /usr/src/wasm2c)  # Debian's wabt ships it as source
if(NOT EXISTS "${WASM2C_LAUFZEIT}/wasm-rt-impl.c")
  message(FATAL_ERROR "wabt's wasm2c runtime is missing (package wabt)")
endif()

set(pico_bau "${CMAKE_CURRENT_BINARY_DIR}/pico")
add_custom_command(
  OUTPUT "${pico_bau}/svoxpico.c" "${pico_bau}/svoxpico.h"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${pico_bau}"
  COMMAND ${WASM2C} "${ZV_PICO_QUELLEN}/svoxpico.wasm" -n svoxpico
          -o "${pico_bau}/svoxpico.c"
  # Every memory access of the engine goes through a small checked load or
  # store; GCC leaves them as calls in its big functions, which cost up to
  # a quarter of the speaking time. They are made to be inlined (and the
  # build stops if the translation no longer has them).
  COMMAND sed -i -e "s/^  static inline \\(t3\\|void\\) name(/  static inline __attribute__((always_inline)) \\1 name(/"
          "${pico_bau}/svoxpico.c"
  COMMAND grep -q "always_inline)) t3 name(" "${pico_bau}/svoxpico.c"
  COMMAND grep -q "always_inline)) void name(" "${pico_bau}/svoxpico.c"
  DEPENDS "${ZV_PICO_QUELLEN}/svoxpico.wasm"
  COMMENT "Translating the speech engine from WebAssembly to C" VERBATIM)
add_library(pico_motor STATIC "${pico_bau}/svoxpico.c"
  "${WASM2C_LAUFZEIT}/wasm-rt-impl.c")
target_include_directories(pico_motor SYSTEM PUBLIC "${pico_bau}"
  "${WASM2C_LAUFZEIT}")
if(WIN32)
  target_include_directories(pico_motor SYSTEM PRIVATE
    "${PROJECT_SOURCE_DIR}/cmake/mingw-alloca")
endif()
# Every memory access is checked in the code rather than by a signal
# handler: the tool installs none, and the same code runs on Windows.
target_compile_definitions(pico_motor PUBLIC WASM_RT_MEMCHECK_SIGNAL_HANDLER=0)
# Generated code: optimised in every build, without the sanitizers (its
# memory is one block the checks above guard) and without warnings.
target_compile_options(pico_motor PRIVATE -O2 -g0 -w -fno-sanitize=all)
set_target_properties(pico_motor PROPERTIES C_STANDARD 11)

# The language files, each gzip-compressed by itself.
file(GLOB pico_dateien "${ZV_PICO_QUELLEN}/lang/de-DE_*.bin"
  "${ZV_PICO_QUELLEN}/lang/fr-FR_*.bin" "${ZV_PICO_QUELLEN}/lang/es-ES_*.bin"
  "${ZV_PICO_QUELLEN}/lang/it-IT_*.bin")
list(SORT pico_dateien)
list(LENGTH pico_dateien pico_anzahl)
if(NOT pico_anzahl EQUAL 8)
  message(FATAL_ERROR "Expected 8 language files in ${ZV_PICO_QUELLEN}/lang")
endif()
set(ZV_PICO_EINBETTEN "")
set(ZV_PICO_MARKEN "")
set(ZV_PICO_LISTE "")
set(pico_gz "")
set(nummer 0)
foreach(datei ${pico_dateien})
  get_filename_component(name "${datei}" NAME)
  set(gz "${pico_bau}/${name}.gz")
  add_custom_command(OUTPUT "${gz}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${pico_bau}"
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\""
            "${datei}" "${gz}"
    DEPENDS "${datei}" VERBATIM)
  list(APPEND pico_gz "${gz}")
  string(APPEND ZV_PICO_EINBETTEN "ZV_EINBETTEN(zv_pico_${nummer}, \"${gz}\")\n")
  string(APPEND ZV_PICO_MARKEN
    "extern const char zv_pico_${nummer}[], zv_pico_${nummer}_ende[];\n")
  string(APPEND ZV_PICO_LISTE
    "      {\"${name}\", Stueck(zv_pico_${nummer}, zv_pico_${nummer}_ende)},\n")
  math(EXPR nummer "${nummer} + 1")
endforeach()
set(ZV_PICO_EINGEBETTET "${pico_bau}/pico_daten_eingebettet.cc"
  "${pico_bau}/pico_daten_bytes.c")
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/pico_daten_eingebettet.cc.in"
  "${pico_bau}/pico_daten_eingebettet.cc" @ONLY)
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/pico_daten_bytes.c.in"
  "${pico_bau}/pico_daten_bytes.c" @ONLY)
add_custom_target(pico_daten DEPENDS ${pico_gz})
set_source_files_properties("${pico_bau}/pico_daten_bytes.c" PROPERTIES
  OBJECT_DEPENDS "${pico_gz}")
