// Language codes and names as learners type them: the one place that
// tells a code ("fr", "en-GB", "pt_BR") from a language's name
// ("Französisch", "german"), for the question, the offline voices and the
// checks.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// True when `code` is a language code a learner may mean: an ISO 639-1
// code ("fr"), perhaps with a region ("en-GB", "pt_BR").
bool Bekannte_Sprache(std::string_view code);

// The code for a language's German or English name ("Französisch",
// "englisch", "german", in any letter case); empty for any other text.
std::string Code_Zum_Sprachnamen(std::string_view name);

}  // namespace zv
