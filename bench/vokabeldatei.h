// Generated vocabulary files that look like real ones, for benchmarks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zv::bench {

// A vocabulary file with `eintraege` entries: each with the first- and
// second-language text, a remark (some with umlauts, some already linked
// when `verlinkt` is set), attributes and an element standing for the
// learner's results. About 300 bytes per entry.
std::string Vokabeldatei(std::size_t eintraege, bool verlinkt = false);

// `anzahl` typical words or short phrases of language `sprache` ("en",
// "de", "fr", "es", "it" or "la").
std::vector<std::string> Woerter(const std::string& sprache,
                                 std::size_t anzahl);

}  // namespace zv::bench
