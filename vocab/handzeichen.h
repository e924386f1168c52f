// Signs typed by hand into a vocabulary file where the file needs their
// written-out form: a "&" that starts no reference ("R&B", "salt &
// pepper", "AT&T;") and a "<" that starts no tag ("a < b"). Found where a
// reader stopped, so that the message names the sign, the word around it
// and what to write instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct Handzeichen {
  std::size_t stelle = 0;  // the sign's byte in the line
  std::string wort;        // the text around it, as it stands
  std::string ersatz;      // that text as the file needs it
  std::string rat;         // the advice, in German, without a full stop
};

// The last sign typed by hand in the line `zeile`, at or before byte
// `bis` (where the reader stopped, or just after): a "&" that starts no
// reference to &amp;, &lt;, &gt;, &quot;, &apos; or a character, or a "<"
// that starts no tag. Nothing where there is none.
std::optional<Handzeichen> Handzeichen_Finden(std::string_view zeile,
                                              std::size_t bis);

}  // namespace zv
