/*
 * Runs an HTTP server on a thread of its own and answers each speech request from settings the
 * test may change while it runs. The handler and the setters share one state behind a mutex: the
 * handler records the request, copies the settings under the lock and answers after letting go of
 * it. The length of the recorded list numbers the requests and so decides between the chosen
 * behaviour and the plain MP3.
 */
#include "tests/ersatzdienst.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "tests/testhilfen.h"

namespace zv::test {

struct Ersatzdienst::Innen {
  httplib::Server server;
  std::thread faden;
  int port = 0;
  std::atomic<bool> beenden{false};

  // Guards the fields below, which the server's threads and the test both use. The port is written
  // before the thread starts and the stop flag is atomic, so they do without it.
  mutable std::mutex mutex;
  std::vector<Anfrage> anfragen;
  std::set<std::string> verbindungen;
  Verhalten verhalten = Verhalten::kMp3;
  int ab_anfrage = 1;
  int bis_anfrage = -1;  // the first request answered with the MP3 again
  std::string koerper;
  std::string retry_after;  // empty: none
  std::function<void()> waehrenddessen;
};

Ersatzdienst::Ersatzdienst() : innen_(std::make_unique<Innen>()) {
  // The handler keeps this reference as long as the server runs. It stays valid because the state
  // lives on the heap and the destructor joins the thread before freeing it.
  Innen& i = *innen_;
  // Set high so that the server doesn't end a connection after some number of requests, which
  // would show in Verbindungen() as reconnects the client didn't choose.
  i.server.set_keep_alive_max_count(100000);
  i.server.set_tcp_nodelay(true);
  i.server.set_keep_alive_timeout(30);
  i.server.Get("/translate_tts", [&i](const httplib::Request& req,
                                      httplib::Response& res) {
    Verhalten verhalten;
    std::string koerper;
    std::string retry_after;
    std::function<void()> waehrenddessen;
    {
      std::lock_guard<std::mutex> sperre(i.mutex);
      const std::string verbindung =
          req.remote_addr + ":" + std::to_string(req.remote_port);
      i.anfragen.push_back(
          Anfrage{req.get_param_value("q"), req.get_param_value("tl"),
                  req.get_param_value("total"), req.get_param_value("idx"),
                  req.get_param_value("textlen"), verbindung,
                  req.get_param_value("ttsspeed")});
      i.verbindungen.insert(verbindung);
      // The request was added just above, so it counts itself: the first one gets 1.
      const int nummer = static_cast<int>(i.anfragen.size());
      verhalten = nummer >= i.ab_anfrage &&
                          (i.bis_anfrage < 0 || nummer < i.bis_anfrage)
                      ? i.verhalten
                      : Verhalten::kMp3;
      koerper = i.koerper;
      retry_after = i.retry_after;
      waehrenddessen = i.waehrenddessen;
    }
    // Runs outside the lock, so it may call the setters or Anfragen(), which take the same mutex.
    // What it sets counts from the next request on, as this answer is already chosen.
    if (waehrenddessen) waehrenddessen();
    if (!retry_after.empty() && verhalten != Verhalten::kMp3) {
      res.set_header("Retry-After", retry_after);
    }
    switch (verhalten) {
      case Verhalten::kMp3: res.set_content(Test_Mp3(), "audio/mpeg"); break;
      case Verhalten::kStatus500:
        res.status = 500;
        res.set_content("Interner Fehler", "text/plain");
        break;
      case Verhalten::kStatus503:
        res.status = 503;
        res.set_content("Service Unavailable", "text/plain");
        break;
      case Verhalten::kKoerper: res.set_content(koerper, "audio/mpeg"); break;
      case Verhalten::kTroepfeln: {
        const std::string mp3 = Test_Mp3();
        res.set_content_provider(
            mp3.size(), "audio/mpeg",
            [&i, mp3](size_t offset, size_t, httplib::DataSink& sink) {
              // Two bytes a second, bounded by the stop of the server.
              for (int n = 0; n < 5 && !i.beenden; ++n) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
              if (i.beenden) return false;
              // The provider is called again with the offset moved on by what was written, so one
              // byte after each half second works through the whole MP3.
              sink.write(mp3.data() + offset, 1);
              return true;
            });
        break;
      }
      case Verhalten::kStatus429:
        res.status = 429;
        res.set_content("Too Many Requests", "text/plain");
        break;
      case Verhalten::kStatus400:
        res.status = 400;
        res.set_content("Bad Request", "text/plain");
        break;
      case Verhalten::kStatus403:
        res.status = 403;
        res.set_content("Forbidden", "text/plain");
        break;
      case Verhalten::kWebseite:
        res.set_content(
            "<html><body>Bitte bestätigen Sie, dass Sie kein "
            "Roboter sind.</body></html>",
            "text/html");
        break;
      case Verhalten::kAbgeschnitten: {
        const std::string mp3 = Test_Mp3();
        res.set_content_provider(
            mp3.size(), "audio/mpeg",
            [mp3](size_t, size_t, httplib::DataSink& sink) {
              // The header has already promised the full length, so the client can tell that the
              // body is short.
              sink.write(mp3.data(), mp3.size() / 2);
              return false;  // closes the connection
            });
        break;
      }
      case Verhalten::kUmleitungDatei:
        res.set_redirect("file:///etc/hostname");
        break;
      case Verhalten::kStillstand:
        res.set_content_provider(
            1000, "audio/mpeg", [&i](size_t, size_t, httplib::DataSink&) {
              // Bounded: gives up after 60 s or when the server stops.
              for (int n = 0; n < 600 && !i.beenden; ++n) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
              return false;
            });
        break;
    }
  });
  // Takes a free port from the system, so that tests running side by side don't collide. Binding
  // comes before the thread starts, which makes the port known to Url() without a lock.
  i.port = i.server.bind_to_any_port("127.0.0.1");
  i.faden = std::thread([&i] { i.server.listen_after_bind(); });
  // stop() only takes effect on a running server.
  while (!i.server.is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

Ersatzdienst::~Ersatzdienst() {
  // Must come before the join: the listening thread waits for handlers still at work, and a
  // stalled one checks this flag every 100 ms. Without it the join could take up to 60 s.
  innen_->beenden = true;
  innen_->server.stop();
  innen_->faden.join();
}

std::string Ersatzdienst::Url() const {
  return "http://127.0.0.1:" + std::to_string(innen_->port) + "/translate_tts";
}

void Ersatzdienst::Verhalten_Setzen(Verhalten verhalten, int ab_anfrage,
                                    int anzahl) {
  std::lock_guard<std::mutex> sperre(innen_->mutex);
  innen_->verhalten = verhalten;
  // Turns the relative count into an absolute request number. After 3 requests, ab_anfrage 2 and
  // anzahl 1 give a start of 5 and an end of 6, so only request 5 is answered this way.
  innen_->ab_anfrage = static_cast<int>(innen_->anfragen.size()) + ab_anfrage;
  innen_->bis_anfrage = anzahl < 0 ? -1 : innen_->ab_anfrage + anzahl;
}

void Ersatzdienst::Koerper_Setzen(std::string koerper) {
  std::lock_guard<std::mutex> sperre(innen_->mutex);
  innen_->koerper = std::move(koerper);
}

void Ersatzdienst::Retry_After_Setzen(int sekunden) {
  // A negative number becomes the empty string, which means no header; 0 is still sent, as "0".
  Retry_After_Setzen(sekunden < 0 ? std::string() : std::to_string(sekunden));
}

void Ersatzdienst::Retry_After_Setzen(std::string wert) {
  std::lock_guard<std::mutex> sperre(innen_->mutex);
  innen_->retry_after = std::move(wert);
}

void Ersatzdienst::Waehrenddessen_Setzen(std::function<void()> tun) {
  std::lock_guard<std::mutex> sperre(innen_->mutex);
  innen_->waehrenddessen = std::move(tun);
}

std::vector<Ersatzdienst::Anfrage> Ersatzdienst::Anfragen() const {
  std::lock_guard<std::mutex> sperre(innen_->mutex);
  return innen_->anfragen;
}

std::size_t Ersatzdienst::Verbindungen() const {
  std::lock_guard<std::mutex> sperre(innen_->mutex);
  return innen_->verbindungen.size();
}

}  // namespace zv::test
