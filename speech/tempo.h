// How fast a run's words are spoken: as the voices speak, or slowly for
// beginners. Chosen with the service ("-s langsam", "-s offline-langsam").
#pragma once

namespace zv {

enum class Tempo {
  kNormal,
  kLangsam,  // about 70 % of the normal speed: each word about 1.4 times
             // as long, pitch and words as they are
};

// How many times longer than normal the bounds on a slow recording are:
// the voices' own slow speech takes up to about twice as long (the online
// service's slow mode more than the offline voices').
inline constexpr double kLangsamSpielraum = 3.0;

}  // namespace zv
