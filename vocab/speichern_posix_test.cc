// Saving on POSIX systems: permissions and a write that fails part way.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "commit/vokabelsicherung.h"
#include "system/fehler.h"
#include "tests/testhilfen.h"
#include "vocab/speichern.h"

namespace zv {
namespace {

class Speichern_Posix : public testing::Test {
 protected:
  // Runs before each test, so every test starts with a file that already has content to lose.
  void SetUp() override { test::Schreiben(ziel_, kAlt); }

  test::Arbeitsordner ordner_;
  // Initialised from `ordner_`, which must therefore stay declared before it.
  const std::string ziel_ = ordner_ / "T.vok2";
  const std::string kAlt = "alter Inhalt, unersetzlich\n";
};

TEST_F(Speichern_Posix, BehaeltDieRechteDerErsetztenDatei) {
  ASSERT_EQ(::chmod(ziel_.c_str(), 0640), 0);
  Vokabeldokument d("v");
  Vokabeldokument_Speichern(System_Dateisystem(), d, ziel_);
  struct stat info;
  ASSERT_EQ(::stat(ziel_.c_str(), &info), 0);
  // The mask removes the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(Speichern_Posix, ErsetztDasZielEinesLinksNichtDenLink) {
  ASSERT_EQ(::symlink("T.vok2", (ordner_ / "L.vok2").c_str()), 0);
  Vokabeldokument d("v");
  Vokabeldokument_Speichern(System_Dateisystem(), d, ordner_ / "L.vok2");
  struct stat info;
  // lstat describes the link itself; stat would follow it and could not tell whether the link had
  // been replaced by a regular file.
  ASSERT_EQ(::lstat((ordner_ / "L.vok2").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_NE(test::Lesen(ziel_), kAlt);
}

TEST_F(Speichern_Posix, AbgebrochenesSchreibenLaesstDieDateiUnberuehrt) {
  // A child process whose files may not grow past 100 bytes: the write
  // fails part way, as on a full disk.
  Vokabeldokument d("v");
  d.Text_Setzen(d.Wurzel(), std::string(10000, 'x'));
  // The size limit is set in a child process because it would otherwise hamper the test program
  // itself.
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    // By default SIGXFSZ ends the process; once it is ignored, the write returns an error that can
    // become a Fehler.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit grenze = {100, 100};
    ::setrlimit(RLIMIT_FSIZE, &grenze);
    try {
      Vokabeldokument_Speichern(System_Dateisystem(), d, ziel_);
    } catch (const Fehler& f) {
      // Exit code 42 means the expected message, 43 another Fehler, and 0 a save that wrongly
      // succeeded. `_exit` skips destructors, so the child does not clear away the folder the
      // parent still examines.
      const bool passt = std::string(f.what()).find(
                             "T.vok2“ kann nicht geschrieben werden: Die "
                             "Datei wird zu groß") != std::string::npos;
      ::_exit(passt ? 42 : 43);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(test::Lesen(ziel_), kAlt);
  // No half-written helper file may remain beside the target.
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T.vok2");
}

}  // namespace
}  // namespace zv
