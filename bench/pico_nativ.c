/* The offline voice's engine built natively from Debian's own package
 * (non-free, fetched by bench/pico_vergleich.sh, never part of the
 * program): speaks each line of a word list and prints the seconds the
 * engine took and the samples it gave, to set beside the translated
 * engine of the program (zv_pico_sprechen ... -).
 *   pico_nativ TEXTANALYSE.bin SIGNAL.bin WORTLISTE */
#include <picoapi.h>
#include <picodefs.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static char speicher[16 << 20];

static double jetzt(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  pico_System system;
  pico_Resource ta, sg;
  pico_Retstring ta_name, sg_name;
  pico_Engine motor;
  if (pico_initialize(speicher, sizeof speicher, &system) != PICO_OK ||
      pico_loadResource(system, (const pico_Char*)argv[1], &ta) != PICO_OK ||
      pico_loadResource(system, (const pico_Char*)argv[2], &sg) != PICO_OK ||
      pico_getResourceName(system, ta, ta_name) != PICO_OK ||
      pico_getResourceName(system, sg, sg_name) != PICO_OK ||
      pico_createVoiceDefinition(system, (const pico_Char*)"v") != PICO_OK ||
      pico_addResourceToVoiceDefinition(system, (const pico_Char*)"v",
                                        (const pico_Char*)ta_name) != PICO_OK ||
      pico_addResourceToVoiceDefinition(system, (const pico_Char*)"v",
                                        (const pico_Char*)sg_name) != PICO_OK ||
      pico_newEngine(system, (const pico_Char*)"v", &motor) != PICO_OK) {
    fprintf(stderr, "Pico startet nicht\n");
    return 1;
  }
  FILE* liste = fopen(argv[3], "r");
  if (liste == NULL) return 1;
  char zeile[4096];
  short puffer[512];
  long samples = 0;
  double sekunden = 0;
  while (fgets(zeile, sizeof zeile, liste) != NULL) {
    size_t laenge = strcspn(zeile, "\n");
    zeile[laenge] = '\0';
    const double start = jetzt();
    size_t gegeben = 0;
    while (gegeben < laenge + 1) {
      pico_Int16 genommen = 0;
      if (pico_putTextUtf8(motor, (const pico_Char*)zeile + gegeben,
                           (pico_Int16)(laenge + 1 - gegeben),
                           &genommen) != PICO_OK) {
        return 1;
      }
      gegeben += (size_t)genommen;
      pico_Status schritt = PICO_STEP_BUSY;
      while (schritt == PICO_STEP_BUSY) {
        pico_Int16 bytes = 0, art = 0;
        schritt = pico_getData(motor, puffer, sizeof puffer, &bytes, &art);
        if (bytes > 0) samples += bytes / 2;
      }
      if (schritt != PICO_STEP_IDLE) return 1;
    }
    sekunden += jetzt() - start;
  }
  printf("%.3f %ld\n", sekunden, samples);
  return 0;
}
