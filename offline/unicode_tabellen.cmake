# Unicode's own data for the offline voices, turned into compact C++ tables
# when the program is configured: from Scripts.txt the script and whether
# a character is a letter or digit (its general category), and from
# UnicodeData.txt's names the plain letter of each Latin letter with an
# accent (for the English voice, which knows only the plain letters).
# Debian's unicode-data package brings both files (read from the machine
# that builds, also when it builds for Windows).
find_file(ZV_UNICODE_SCRIPTS Scripts.txt PATHS /usr/share/unicode
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(ZV_UNICODE_DATA UnicodeData.txt PATHS /usr/share/unicode
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ZV_UNICODE_TABELLEN ${CMAKE_CURRENT_BINARY_DIR}/unicode_tabellen.inc)
# The lines of `datei` as a list, with "|" for the files' ";" (a list's
# separator) and round brackets for square ones (which would join
# elements).
function(zv_unicode_zeilen datei ausgabe)
  file(READ ${datei} inhalt)
  string(REPLACE ";" "|" inhalt "${inhalt}")
  string(REPLACE "[" "(" inhalt "${inhalt}")
  string(REPLACE "]" ")" inhalt "${inhalt}")
  string(REPLACE "\n" ";" inhalt "${inhalt}")
  set(${ausgabe} "${inhalt}" PARENT_SCOPE)
endfunction()
if(NOT EXISTS ${ZV_UNICODE_TABELLEN}
    OR ${CMAKE_CURRENT_LIST_FILE} IS_NEWER_THAN ${ZV_UNICODE_TABELLEN}
    OR ${ZV_UNICODE_SCRIPTS} IS_NEWER_THAN ${ZV_UNICODE_TABELLEN})
  # Scripts: "0041..005A    ; Latin # L& [26] ..." as ranges, sorted.
  zv_unicode_zeilen(${ZV_UNICODE_SCRIPTS} zeilen)
  list(FILTER zeilen INCLUDE REGEX "^[0-9A-F]")
  set(bereiche "")
  set(schriften "")
  foreach(zeile IN LISTS zeilen)
    if(NOT zeile MATCHES "^([0-9A-F]+)(\\.\\.([0-9A-F]+))? +\\| ([A-Za-z_]+) # (.)(.)")
      continue()
    endif()
    set(von ${CMAKE_MATCH_1})
    set(bis ${CMAKE_MATCH_3})
    if("${bis}" STREQUAL "")
      set(bis ${von})
    endif()
    set(schrift ${CMAKE_MATCH_4})
    # Letters and decimal digits are spoken; marks, symbols, punctuation
    # and other numbers are not.
    if(CMAKE_MATCH_5 STREQUAL "L" OR "${CMAKE_MATCH_5}${CMAKE_MATCH_6}" STREQUAL "Nd")
      set(sprechbar 1)
    else()
      set(sprechbar 0)
    endif()
    list(FIND schriften ${schrift} nummer)
    if(nummer EQUAL -1)
      list(LENGTH schriften nummer)
      list(APPEND schriften ${schrift})
    endif()
    string(LENGTH ${von} l)
    math(EXPR fehlt "6 - ${l}")
    string(REPEAT "0" ${fehlt} null)
    list(APPEND bereiche "${null}${von}|${bis}|${nummer}|${sprechbar}")
  endforeach()
  list(SORT bereiche)
  set(inhalt "// Made from Unicode's Scripts.txt and UnicodeData.txt when the\n// program was configured (unicode_tabellen.cmake); not edited by hand.\n\n")
  string(APPEND inhalt "constexpr std::string_view kSchriften[] = {\n")
  foreach(s IN LISTS schriften)
    string(APPEND inhalt "    \"${s}\",\n")
  endforeach()
  string(APPEND inhalt "};\n\nconstexpr Zeichenbereich kZeichenbereiche[] = {\n")
  foreach(b IN LISTS bereiche)
    string(REPLACE "|" ";" teile ${b})
    list(GET teile 0 von)
    list(GET teile 1 bis)
    list(GET teile 2 schrift)
    list(GET teile 3 sprechbar)
    string(APPEND inhalt "    {0x${von}, 0x${bis}, ${schrift}, ${sprechbar}},\n")
  endforeach()
  string(APPEND inhalt "};\n\n")
  # "0219;LATIN SMALL LETTER S WITH COMMA BELOW;...": the plain letter.
  zv_unicode_zeilen(${ZV_UNICODE_DATA} namen)
  list(FILTER namen INCLUDE REGEX "^[0-9A-F]+\\|LATIN (SMALL|CAPITAL) LETTER [A-Z] WITH ")
  string(APPEND inhalt "constexpr Grundbuchstabe_Eintrag kGrundbuchstaben[] = {\n")
  foreach(zeile IN LISTS namen)
    string(REGEX MATCH "^([0-9A-F]+)\\|LATIN (SMALL|CAPITAL) LETTER ([A-Z]) WITH " _ "${zeile}")
    set(buchstabe ${CMAKE_MATCH_3})
    if(CMAKE_MATCH_2 STREQUAL "SMALL")
      string(TOLOWER ${buchstabe} buchstabe)
    endif()
    string(APPEND inhalt "    {0x${CMAKE_MATCH_1}, '${buchstabe}'},\n")
  endforeach()
  string(APPEND inhalt "};\n")
  file(WRITE ${ZV_UNICODE_TABELLEN} "${inhalt}")
endif()
