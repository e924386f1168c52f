/* Flite's headers declare snprintf for Windows as an inline function
 * (c99_snprintf) without an external definition, which C99 requires in
 * one translation unit: this is it. */
#include <stdarg.h>
#include <stdio.h>

int c99_vsnprintf(char *str, size_t size, const char *format, va_list ap) {
  return vsnprintf(str, size, format, ap);
}

int c99_snprintf(char *str, size_t size, const char *format, ...) {
  va_list ap;
  int anzahl;
  va_start(ap, format);
  anzahl = vsnprintf(str, size, format, ap);
  va_end(ap);
  return anzahl;
}
