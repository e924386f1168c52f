// Benchmarks of Zelvarin-Vertonung: reading and saving, the voicing pass
// apart from synthesis, the online client against the stand-in service,
// and the offline voice. Prints Markdown tables.
//
//   bench/run.sh            builds an optimised release and runs all
//   zv_bench [teil...]      teile: datei durchgang speicher sprache
//                           online zwischenspeicher offline
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "bench/vokabeldatei.h"
#include "cli/dienstwahl.h"
#include "commit/vokabelsicherung.h"
#include "online/online_dienst.h"
#include "system/dateien.h"
#include "system/fehler.h"
#include "system/statuszeile.h"
#include "tests/einzellauf.h"
#include "tests/ersatzdienst.h"
#include "tests/testhilfen.h"
#include "vocab/lesen.h"
#include "vocab/speichern.h"
#include "voicing/entfernen.h"
#include "voicing/erzeugen.h"
#include "voicing/protokoll.h"
#include "voicing/spracherkennung.h"
#ifdef ZV_OFFLINE_STIMME
#include "offline/offline_dienst.h"
#endif

namespace zv::bench {
namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time can't distort a measurement. If `arbeit`
// throws, the exception passes through and no time is returned.
double Sekunden(const std::function<void()>& arbeit) {
  const auto start = Uhr::now();
  arbeit();
  return std::chrono::duration<double>(Uhr::now() - start).count();
}

// The median of `mal` runs.
double Median(int mal, const std::function<void()>& arbeit) {
  std::vector<double> zeiten;
  // The same `arbeit` runs again each time, so it has to be repeatable: callers pass work that
  // leaves its own input as it was.
  for (int i = 0; i < mal; ++i) zeiten.push_back(Sekunden(arbeit));
  std::sort(zeiten.begin(), zeiten.end());
  // With 5 runs this is index 2, the third fastest; with an even number it is the upper of the two
  // middle values. `mal` must be at least 1, since an empty vector has no element to return.
  return zeiten[zeiten.size() / 2];
}

// Peak resident memory (bytes) that `arbeit` adds, measured in a child
// process so that earlier work doesn't count.
long Spitzenspeicher(const std::function<void()>& arbeit) {
  int rohr[2];
  // The pipe carries a single long, the child's result, back to the parent. -1 stands for "not
  // measured" throughout this function.
  if (::pipe(rohr) != 0) return -1;
  // The child starts with a copy of the parent's memory, so `arbeit` can use everything it
  // captured. What it changes in memory is lost with the child; what it writes to disk stays.
  const pid_t kind = ::fork();
  if (kind == 0) {
    // ru_maxrss is a high-water mark that never falls, so the difference is how far `arbeit`
    // pushed the peak above the child's starting point, not how much it allocated in total.
    struct rusage vorher, nachher;
    ::getrusage(RUSAGE_SELF, &vorher);
    arbeit();
    ::getrusage(RUSAGE_SELF, &nachher);
    // Linux reports ru_maxrss in units of 1024 bytes: a rise of 250,000 becomes 256,000,000 bytes.
    const long zuwachs = (nachher.ru_maxrss - vorher.ru_maxrss) * 1024L;
    // _exit rather than a return or exit: output buffers copied from the parent would otherwise be
    // flushed a second time, and the child would run on into the parent's benchmarks.
    if (::write(rohr[1], &zuwachs, sizeof zuwachs) != sizeof zuwachs) _exit(1);
    _exit(0);
  }
  // The parent closes its writing end before it reads. Otherwise a child that dies without writing
  // would leave the read waiting forever instead of meeting the end of the pipe.
  long zuwachs = -1;
  ::close(rohr[1]);
  if (::read(rohr[0], &zuwachs, sizeof zuwachs) != sizeof zuwachs) zuwachs = -1;
  ::close(rohr[0]);
  ::waitpid(kind, nullptr, 0);
  return zuwachs;
}

// Answers a fixed small MP3 at once, as a service that answers instantly.
class Sofortdienst : public Sprachdienst {
 public:
  // Text and language are ignored, so the time of a pass holds the work around the service and
  // none for making speech.
  Aufnahme Sprachdatei_Erzeugen(std::string_view,
                                const Sprachkuerzel&) override {
    return {mp3_};
  }

 private:
  // Made once with the object, which callers construct before they start the clock.
  std::string mp3_ = test::Test_Mp3();
};

void Datei_Teil() {
  std::cout << "\n### Reading and saving\n\n"
               "| entries | file MB | read s | read MB/s | save s | save MB/s "
               "| read+save s | peak memory / file size |\n"
               "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  // Each size gets a folder of its own. Growing tenfold per step shows whether time rises in line
  // with the number of entries.
  for (std::size_t n : {1000u, 10000u, 100000u}) {
    test::Arbeitsordner ordner;
    const std::string datei = ordner / "T.vok2", ziel = ordner / "S.vok2";
    const std::string inhalt = Vokabeldatei(n);
    test::Schreiben(datei, inhalt);
    const double mb = inhalt.size() / 1e6;
    const double lesen =
        Median(5, [&] { Vokabeldokument_Lesen(System_Dateisystem(), datei); });
    // Read once more outside the clock, so that the saving runs are timed without any parsing.
    const Vokabeldokument d =
        Vokabeldokument_Lesen(System_Dateisystem(), datei);
    const double speichern = Median(
        5, [&] { Vokabeldokument_Speichern(System_Dateisystem(), d, ziel); });
    // The child reads its own copy of the document, so the peak covers parsing and saving
    // together. What the parent already holds belongs to the starting point and doesn't count.
    const long spitze = Spitzenspeicher([&] {
      const Vokabeldokument e =
          Vokabeldokument_Lesen(System_Dateisystem(), datei);
      Vokabeldokument_Speichern(System_Dateisystem(), e, ziel);
    });
    // Megabytes are decimal here: 30,000,000 bytes read in 0.1 s give 300 MB/s. Rows go through
    // printf and headings through cout; they keep their order because the standard streams are
    // synchronised with stdio by default.
    std::printf("| %zu | %.1f | %.3f | %.0f | %.3f | %.0f | %.3f | %.2f |\n", n,
                mb, lesen, mb / lesen, speichern, mb / speichern,
                lesen + speichern, static_cast<double>(spitze) / inhalt.size());
  }
}

void Durchgang_Teil() {
  std::cout << "\n### Voicing pass with an instant service (no synthesis)\n\n"
               "| entries | voiced | total s | ms per entry |\n"
               "|---:|---:|---:|---:|\n";
  for (std::size_t n : {1000u, 10000u, 100000u}) {
    test::Arbeitsordner ordner;
    const std::string datei = ordner / "T.vok2";
    // Generated without links, so that the entries are still to be voiced.
    test::Schreiben(datei, Vokabeldatei(n));
    Sofortdienst dienst;
    // Messages and status go to /dev/null, so the speed of a terminal has no part in the result.
    std::ofstream null("/dev/null");
    Statuszeile status(null, false);
    Protokoll protokoll(null, status);
    // Timed once instead of by the median: the pass works on the file itself, and a second run
    // would start from the first one's result.
    const double s =
        Sekunden([&] { test::Datei_Vertonen(datei, "en", dienst, protokoll); });
    std::printf("| %zu | %zu | %.3f | %.4f |\n", n, n, s, s * 1000 / n);
  }
}

// Peak memory of the two passes on a 100,000-entry file, as a multiple of
// the file's size: "-r" on a voiced file, and voicing every entry with an
// instant service (the comparisons before each save and the copy of the
// old content included).
void Speicher_Teil() {
  std::cout << "\n### Peak memory of a pass, 100,000 entries\n\n"
               "| pass | file MB | peak MB | peak / file size |\n"
               "|---|---:|---:|---:|\n";
  std::ofstream null("/dev/null");
  Statuszeile status(null, false);
  Protokoll protokoll(null, status);
  // The flag chooses both the pass and its input: true generates a linked file and removes the
  // links, false generates an unlinked one and voices it.
  for (const bool entfernen : {true, false}) {
    test::Arbeitsordner ordner;
    const std::string datei = ordner / "T.vok2";
    const std::string inhalt = Vokabeldatei(100000, entfernen);
    test::Schreiben(datei, inhalt);
    Sofortdienst dienst;
    // The pass runs in the child, but its changes to the file are real, which is why each round
    // writes a new file in a new folder.
    const long spitze = Spitzenspeicher([&] {
      if (entfernen) {
        test::Links_Entfernen(datei, protokoll);
      } else {
        test::Datei_Vertonen(datei, "en", dienst, protokoll);
      }
    });
    std::printf("| %s | %.1f | %.1f | %.2f |\n", entfernen ? "-r" : "voicing",
                inhalt.size() / 1e6, spitze / 1e6,
                static_cast<double>(spitze) / inhalt.size());
  }
}

// The language guess on files of 35 plain words drawn from Debian's word
// lists (wamerican, wngerman, wfrench, wspanish, witalian): how often a
// file voiced in its own language would get a note (never wanted), and how
// often one voiced in another language gets a note naming the right one.
// Then the time to guess 100,000 entries.
void Sprache_Teil() {
  const std::pair<const char*, const char*> listen[] = {
      {"en", "/usr/share/dict/american-english"},
      {"de", "/usr/share/dict/ngerman"},
      {"fr", "/usr/share/dict/french"},
      {"es", "/usr/share/dict/spanish"},
      {"it", "/usr/share/dict/italian"},
  };
  constexpr int kDateien = 200, kWoerter = 35;
  std::cout << "\n### Language guess, " << kDateien << " files of " << kWoerter
            << " words per language\n\n"
               "| words in | note when voiced in their own language | note "
               "naming it when voiced in another |\n|---|---:|---:|\n";
  // A fixed seed draws the same words on every run with the same C library and word lists, so that
  // two versions of the guess can be compared.
  std::srand(4711);
  for (const auto& [code, pfad] : listen) {
    std::ifstream ein(pfad);
    std::vector<std::string> woerter;
    for (std::string w; std::getline(ein, w);) {
      // Words with an apostrophe are left out, which keeps forms such as "dog's" from filling the
      // English sample.
      if (!w.empty() && w.find('\'') == std::string::npos) woerter.push_back(w);
    }
    // A list that isn't installed opens as a failed stream and yields no words. The row says so
    // and the other languages still run; this check also keeps the modulo below from dividing by
    // zero.
    if (woerter.empty()) {
      std::printf("| %s | (%s fehlt) | | |\n", code, pfad);
      continue;
    }
    // Voiced in its own language: any note is a false alarm. Voiced in
    // each other language: a note must name the right one.
    int falsch = 0, richtig = 0, andere = 0;
    for (int d = 0; d < kDateien; ++d) {
      // The views point into `woerter`, which must not change while they are in use. Words are
      // drawn with replacement, so one may occur twice in a file.
      std::vector<std::string_view> datei;
      for (int i = 0; i < kWoerter; ++i) {
        datei.push_back(
            woerter[static_cast<std::size_t>(std::rand()) % woerter.size()]);
      }
      const Sprachvermutung eigen = Sprache_Vermuten(datei, code);
      if (Andere_Sprache_Erkannt(eigen, code)) ++falsch;
      // The same 35 words are tried against each of the other four languages, so `andere` ends at
      // 200 * 4 = 800. Only the code of the other language is needed here, so its list may be
      // missing.
      for (const auto& [gewaehlt, p] : listen) {
        // Wrapped in a string_view to compare the letters; two plain char pointers would compare
        // addresses.
        if (std::string_view(gewaehlt) == code) continue;
        ++andere;
        const Sprachvermutung v = Sprache_Vermuten(datei, gewaehlt);
        // Both conditions count: a note that names a third language is no success.
        if (Andere_Sprache_Erkannt(v, gewaehlt) && v.sprache.Getippt() == code)
          ++richtig;
      }
    }
    std::printf("| %s | %d of %d | %d of %d |\n", code, falsch, kDateien,
                richtig, andere);
  }
  const std::string inhalt = Vokabeldatei(100000);
  std::vector<std::string> texte;
  // The tag is 9 characters long: found at 100, its text starts at 109 and runs up to the closing
  // tag. Searching on from i + 1 finds the next opening tag, as the closing one has a slash.
  for (std::size_t i = inhalt.find("<sprzwei>"); i != std::string::npos;
       i = inhalt.find("<sprzwei>", i + 1)) {
    const std::size_t ende = inhalt.find("</sprzwei>", i);
    texte.push_back(inhalt.substr(i + 9, ende - i - 9));
  }
  // Built only once `texte` is complete, since a growing vector moves its strings and would leave
  // views dangling. Doing it here also keeps it out of the timing.
  const std::vector<std::string_view> sichten(texte.begin(), texte.end());
  const double s = Median(5, [&] { Sprache_Vermuten(sichten, "en"); });
  std::printf("\nGuessing the language of 100,000 entries: %.3f s\n", s);
}

void Online_Teil() {
  std::cout
      << "\n### Online client against the stand-in service on loopback\n\n"
         "| requests | total s | requests/s | ms per request | TCP "
         "connections |\n|---:|---:|---:|---:|---:|\n";
  test::Ersatzdienst ersatz;
  // One client serves all requests, so the connections column shows whether it reuses them: a
  // figure near 1 means it does, one near 1,000 means a new connection per request.
  Online_Sprachdienst dienst(ersatz.Url());
  const std::size_t n = 1000;
  const double s = Sekunden([&] {
    for (std::size_t i = 1; i <= n; ++i) {
      dienst.Sprachdatei_Erzeugen("Where is the station?", "en");
    }
  });
  std::printf("| %zu | %.3f | %.0f | %.3f | %zu |\n", n, s, n / s, s * 1000 / n,
              ersatz.Verbindungen());
}

// What a learner meets with the online service: 1,000 entries against a
// stand-in that takes 20 ms per request, through the whole online stack
// (cache, retries, client), with a cache folder of its own.
void Zwischenspeicher_Teil() {
  std::cout << "\n### Recording cache: 1,000 entries, 20 ms per request\n\n"
               "| run | requests | s |\n|---|---:|---:|\n";
  // The cache variable is set before any service is chosen and points to an empty folder, so
  // recordings from the user's own cache can't spare requests in the first run. It stays set for
  // the rest of the process.
  test::Arbeitsordner ordner, cache;
  ::setenv("XDG_CACHE_HOME", cache.Pfad().c_str(), 1);
  test::Ersatzdienst ersatz;
  ersatz.Waehrenddessen_Setzen(
      [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
  const std::string datei = ordner / "T.vok2", zweite = ordner / "U.vok2";
  test::Schreiben(datei, Vokabeldatei(1000));
  // The second file has other words.
  std::string andere = Vokabeldatei(1000);
  // Puts "neu " right behind each opening tag, so "dog 1" becomes "neu dog 1" and no text matches
  // one of the first file.
  for (std::size_t i = andere.find("<sprzwei>"); i != std::string::npos;
       i = andere.find("<sprzwei>", i + 1)) {
    andere.insert(i + 9, "neu ");
  }
  test::Schreiben(zweite, andere);
  std::ofstream null("/dev/null");
  Statuszeile status(null, false);
  Protokoll protokoll(null, status);
  const Hinweisgeber still = [](std::string_view) {};
  std::size_t vorher = 0;
  const auto lauf = [&](const char* name, const std::string& pfad,
                        bool entfernen) {
    // Links are removed before the clock starts, so only the voicing counts.
    if (entfernen) test::Links_Entfernen(pfad, protokoll);
    const double s = Sekunden([&] {
      // Each run chooses its service anew, as a new start of the program would, and that cost is
      // part of the time.
      const auto dienst =
          Sprachdienst_Waehlen(ersatz.Url(), still, System_Dateisystem());
      try {
        test::Datei_Vertonen(pfad, "en", *dienst, protokoll);
      } catch (const Fehler&) {
      }
    });
    const std::size_t anfragen = ersatz.Anfragen().size();
    std::printf("| %s | %zu | %.2f |\n", name, anfragen - vorher, s);
    vorher = anfragen;
  };
  // The order of the four runs matters, since they share the cache folder: the first fills it, and
  // the second has its links removed so that the entries need recordings again.
  lauf("first run", datei, false);
  lauf("again after -r", datei, true);
  // Refused from the 700th request on: the run fails there.
  ersatz.Verhalten_Setzen(test::Ersatzdienst::Verhalten::kStatus400, 700);
  lauf("another file, failing at entry 700", zweite, false);
  // Back to normal answers, with no removal of links: this run shows how many requests are left
  // after the failed one.
  ersatz.Verhalten_Setzen(test::Ersatzdienst::Verhalten::kMp3);
  lauf("that file again", zweite, false);
}

#ifdef ZV_OFFLINE_STIMME
void Offline_Teil() {
  std::cout << "\n### Offline voice (synthesis + MP3 encoding)\n\n"
               "| language | words | median ms/word | p90 ms/word |\n"
               "|---|---:|---:|---:|\n";
  for (const char* sprache : {"en", "de", "fr", "es", "it", "la"}) {
    std::vector<double> ms;
    // An untimed call first, so that any one-time cost of a language doesn't fall on its first
    // word.
    Offline_Sprechen("warm up", sprache);
    for (const std::string& wort : Woerter(sprache, 300)) {
      ms.push_back(1000 * Sekunden([&] {
                     const std::string mp3 =
                         Mp3_Kodieren(Offline_Sprechen(wort, sprache));
                   }));
    }
    std::sort(ms.begin(), ms.end());
    // With 300 words the median is index 150 and the 90th percentile index 270 of the sorted
    // times.
    std::printf("| %s | %zu | %.2f | %.2f |\n", sprache, ms.size(),
                ms[ms.size() / 2], ms[ms.size() * 9 / 10]);
  }
  // Slow speech: processor time and length against normal speech, word
  // by word.
  std::cout << "\n### Offline voice, slowly against normal\n\n"
               "| language | words | median ms/word normal | median ms/word "
               "slow | time slow/normal | length slow/normal |\n"
               "|---|---:|---:|---:|---:|---:|\n";
  for (const char* sprache : {"en", "de", "fr", "es", "it", "la"}) {
    std::vector<double> normal, langsam;
    double laenge_normal = 0, laenge_langsam = 0;
    for (const std::string& wort : Woerter(sprache, 200)) {
      // Sample counts leave the timed lambdas through these two, so both lengths come from the
      // very sounds whose time was taken.
      std::size_t n = 0, l = 0;
      normal.push_back(1000 * Sekunden([&] {
                         const Sprachklang k = Offline_Sprechen(wort, sprache);
                         n = k.pcm.size();
                         Mp3_Kodieren(k);
                       }));
      langsam.push_back(1000 * Sekunden([&] {
                          const Sprachklang k =
                              Offline_Sprechen(wort, sprache, Tempo::kLangsam);
                          l = k.pcm.size();
                          Mp3_Kodieren(k);
                        }));
      laenge_normal += static_cast<double>(n);
      laenge_langsam += static_cast<double>(l);
    }
    std::sort(normal.begin(), normal.end());
    std::sort(langsam.begin(), langsam.end());
    // The two lists are sorted separately, so the medians may belong to different words. The
    // length ratio instead divides the sums over all words, which gives long phrases more weight.
    const double mn = normal[normal.size() / 2],
                 ml = langsam[langsam.size() / 2];
    std::printf("| %s | %zu | %.2f | %.2f | %.2f | %.2f |\n", sprache,
                normal.size(), mn, ml, ml / mn, laenge_langsam / laenge_normal);
  }
  test::Arbeitsordner ordner;
  const std::string datei = ordner / "T.vok2";
  test::Schreiben(datei, Vokabeldatei(1000));
  Offline_Sprachdienst dienst;
  std::ofstream null("/dev/null");
  Statuszeile status(null, false);
  Protokoll protokoll(null, status);
  const double s =
      Sekunden([&] { test::Datei_Vertonen(datei, "en", dienst, protokoll); });
  // `s` is printed twice on purpose: for 1,000 entries, seconds in total and milliseconds per
  // entry are the same number, as 12.5 s / 1,000 = 12.5 ms.
  std::printf(
      "\n1,000-entry file voiced offline end to end: %.2f s "
      "(%.2f ms per entry)\n",
      s, s);
}
#endif

}  // namespace
}  // namespace zv::bench

int main(int argc, char** argv) {
  std::vector<std::string> teile(argv + 1, argv + argc);
  // Parts named on the command line run in the order given, and again if repeated. A name that
  // matches none is passed over silently, as is "offline" in a build without the offline voice.
  if (teile.empty()) {
    teile = {"datei",  "durchgang",        "speicher", "sprache",
             "online", "zwischenspeicher", "offline"};
  }
  for (const std::string& teil : teile) {
    std::cout << std::flush;
    if (teil == "datei") zv::bench::Datei_Teil();
    if (teil == "durchgang") zv::bench::Durchgang_Teil();
    if (teil == "speicher") zv::bench::Speicher_Teil();
    if (teil == "sprache") zv::bench::Sprache_Teil();
    if (teil == "online") zv::bench::Online_Teil();
    if (teil == "zwischenspeicher") zv::bench::Zwischenspeicher_Teil();
#ifdef ZV_OFFLINE_STIMME
    if (teil == "offline") zv::bench::Offline_Teil();
#endif
    std::cout << std::flush;
  }
  return 0;
}
