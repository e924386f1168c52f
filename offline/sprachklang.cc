/*
 * Works on finished samples: one function lowers the sample rate by filtering and then
 * interpolating into a new sound, the other trims quiet ends in place. Neither needs the other to
 * have run.
 */
#include "offline/sprachklang.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace zv {

Sprachklang Umgetastet(const Sprachklang& klang, int abtastrate) {
  const std::vector<std::int16_t>& ein = klang.pcm;
  // Raising the rate is not done: the samples come back unchanged with their old rate, so callers
  // must read the rate from the result.
  if (ein.empty() || klang.abtastrate <= 0 || abtastrate >= klang.abtastrate) {
    return {ein, klang.abtastrate};
  }
  // A windowed-sinc low-pass at 90 % of the new half rate (Hann window,
  // 63 taps at the old rate).
  constexpr int kHalb = 31;
  // The cutoff as a fraction of the old rate: from 24000 to 16000 it is 7200 / 24000 = 0.3.
  const double grenze = 0.9 * abtastrate / 2 / klang.abtastrate;
  std::vector<double> filter(2 * kHalb + 1);
  double summe = 0;
  for (int k = -kHalb; k <= kHalb; ++k) {
    const double x = 2 * grenze * k;
    const double sinc =
        k == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
    const double fenster =
        0.5 + 0.5 * std::cos(std::numbers::pi * k / (kHalb + 1));
    filter[k + kHalb] = 2 * grenze * sinc * fenster;
    summe += filter[k + kHalb];
  }
  std::vector<double> gefiltert(ein.size());
  for (std::size_t i = 0; i < ein.size(); ++i) {
    double wert = 0;
    for (int k = -kHalb; k <= kHalb; ++k) {
      const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + k;
      // Samples beyond either end count as zero.
      if (j >= 0 && j < static_cast<std::ptrdiff_t>(ein.size())) {
        wert += filter[k + kHalb] * ein[static_cast<std::size_t>(j)];
      }
    }
    // Dividing by the sum of the taps keeps the loudness of a steady signal.
    gefiltert[i] = wert / summe;
  }
  const double schritt = static_cast<double>(klang.abtastrate) / abtastrate;
  const auto anzahl =
      static_cast<std::size_t>(static_cast<double>(ein.size()) / schritt);
  Sprachklang aus{std::vector<std::int16_t>(anzahl), abtastrate};
  for (std::size_t i = 0; i < anzahl; ++i) {
    const double ort = static_cast<double>(i) * schritt;
    const auto links = static_cast<std::size_t>(ort);
    // The last position may have no right neighbour; it then uses the last sample twice.
    const std::size_t rechts = std::min(links + 1, gefiltert.size() - 1);
    const double anteil = ort - static_cast<double>(links);
    const double wert =
        gefiltert[links] * (1 - anteil) + gefiltert[rechts] * anteil;
    // Filtering can overshoot the 16-bit range, and without the clamp a loud peak would wrap to
    // the opposite sign.
    aus.pcm[i] = static_cast<std::int16_t>(
        std::clamp(std::lround(wert), -32768L, 32767L));
  }
  return aus;
}

void Stille_Kuerzen(Sprachklang& klang) {
  std::vector<std::int16_t>& pcm = klang.pcm;
  int spitze = 0;
  for (std::int16_t s : pcm) spitze = std::max(spitze, std::abs(int{s}));
  // A peak of 20000 gives a threshold of 200; the floor of 64 keeps faint noise in a quiet
  // recording from counting as speech.
  const int schwelle = std::max(64, spitze / 100);
  const auto laut = [schwelle](std::int16_t s) {
    return std::abs(int{s}) > schwelle;
  };
  const auto erster = std::find_if(pcm.begin(), pcm.end(), laut);
  if (erster == pcm.end()) return;
  // base() points one past the last loud sample, so it serves directly as an end.
  const auto letzter = std::find_if(pcm.rbegin(), pcm.rend(), laut).base();
  const std::ptrdiff_t vorlauf = klang.abtastrate / 20;   // 50 ms
  const std::ptrdiff_t nachlauf = klang.abtastrate / 10;  // 100 ms
  // The margin shrinks to what is there, so the iterator never goes before the start. At 16000
  // samples per second the full margin is 800.
  const auto anfang = erster - std::min(vorlauf, erster - pcm.begin());
  const auto ende = letzter + std::min(nachlauf, pcm.end() - letzter);
  pcm = std::vector<std::int16_t>(anfang, ende);
}

}  // namespace zv
