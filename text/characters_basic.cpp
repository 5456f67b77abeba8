// User-perceived characters for builds without ICU (the Windows cross build and the web page's
// WebAssembly): the code-point rule for every text.
#include "text/characters.h"

namespace text {

std::vector<std::string_view> splitCharacters(std::string_view text) {
  return splitByCodePointRule(text);
}

bool followsFullGraphemeClusters() { return false; }

}  // namespace text
