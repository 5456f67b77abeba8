// User-perceived characters from ICU's character break iterator (extended grapheme clusters).
// Printable ASCII is cut byte by byte without ICU. Any other text goes to ICU as UTF-16 in which
// each stray byte stands as one U+FFFD, so that a stray byte is a character of its own and the
// marks after it attach to it, as on screen; the boundaries ICU finds are then carried back to
// byte offsets in the UTF-8 text.
//
// ICU's common library is not linked: it is opened with dlopen the first time a text that is not
// printable ASCII comes. Loading it and its data costs more than a whole run of k306-capacity
// does otherwise, for a command line that is almost always ASCII. In a process that has it
// already (Qt links it) opening it again costs nothing, and the break rules are still read only
// when a text needs them.
#include "text/characters.h"

#include "text/utf8.h"

#include <dlfcn.h>
#include <unicode/ubrk.h>
#include <unicode/utf16.h>
#include <unicode/uversion.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// The library's file name as the dynamic loader finds it: the one of the ICU whose headers this
// is compiled with (unless the build names another).
#ifndef K306_ICU_UC_LIBRARY
#define K306_ICU_UC_LIBRARY "libicuuc.so." U_ICU_VERSION_SHORT
#endif

// ICU's functions carry its major version in their names (ubrk_open is exported as ubrk_open_72
// for ICU 72...): the headers' macros spell the name to look up.
#define K306_ICU_SYMBOL(function) K306_ICU_QUOTE(function)
#define K306_ICU_QUOTE(name) #name

namespace text {

namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

// The few ICU functions this file calls, found in the opened library.
struct IcuFunctions {
  decltype(&ubrk_open) open = nullptr;
  decltype(&ubrk_setText) setText = nullptr;
  decltype(&ubrk_first) first = nullptr;
  decltype(&ubrk_next) next = nullptr;
  decltype(&ubrk_close) close = nullptr;
  decltype(&u_errorName) errorName = nullptr;
};

template <typename Function>
bool lookUp(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// ICU's functions, the library opened on the first call and kept for the life of the process;
// none when the library or one of the functions cannot be found.
const IcuFunctions* icu() {
  static const std::optional<IcuFunctions> loaded = []() -> std::optional<IcuFunctions> {
    void* library = dlopen(K306_ICU_UC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    IcuFunctions f;
    if (lookUp(library, K306_ICU_SYMBOL(ubrk_open), f.open) &&
        lookUp(library, K306_ICU_SYMBOL(ubrk_setText), f.setText) &&
        lookUp(library, K306_ICU_SYMBOL(ubrk_first), f.first) &&
        lookUp(library, K306_ICU_SYMBOL(ubrk_next), f.next) &&
        lookUp(library, K306_ICU_SYMBOL(ubrk_close), f.close) &&
        lookUp(library, K306_ICU_SYMBOL(u_errorName), f.errorName)) {
      return f;
    }
    dlclose(library);
    return std::nullopt;
  }();
  return loaded ? &*loaded : nullptr;
}

struct BreakIteratorCloser {
  void operator()(UBreakIterator* iterator) const { icu()->close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

// Opening an iterator loads the break rules: do it once per thread and reuse it.
UBreakIterator& characterIterator(const IcuFunctions& functions) {
  thread_local BreakIterator iterator = [&functions] {
    UErrorCode status = U_ZERO_ERROR;
    BreakIterator opened(functions.open(UBRK_CHARACTER, "", nullptr, 0, &status));
    if (U_FAILURE(status)) throw std::runtime_error(functions.errorName(status));
    return opened;
  }();
  return *iterator;
}

bool isPrintableAscii(std::string_view text) {
  for (const char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

std::vector<std::string_view> splitByBreakIterator(const IcuFunctions& functions,
                                                   std::string_view text) {
  // UTF-16 units, and the byte offset in `text` where the code point of each unit starts.
  std::u16string units;
  std::vector<std::size_t> byteOffset;
  units.reserve(text.size());
  byteOffset.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size();) {
    const auto decoded = utf8::decodeAt(text, i);
    if (!decoded) {
      units.push_back(kReplacementCharacter);
      byteOffset.push_back(i);
      ++i;
      continue;
    }
    if (U_IS_BMP(decoded->value)) {
      units.push_back(static_cast<char16_t>(decoded->value));
      byteOffset.push_back(i);
    } else {
      units.push_back(static_cast<char16_t>(U16_LEAD(decoded->value)));
      units.push_back(static_cast<char16_t>(U16_TRAIL(decoded->value)));
      byteOffset.push_back(i);
      byteOffset.push_back(i);
    }
    i += decoded->length;
  }
  byteOffset.push_back(text.size());

  std::vector<std::string_view> characters;
  UBreakIterator& iterator = characterIterator(functions);
  UErrorCode status = U_ZERO_ERROR;
  functions.setText(&iterator, units.data(), static_cast<std::int32_t>(units.size()), &status);
  if (U_FAILURE(status)) throw std::runtime_error(functions.errorName(status));

  std::int32_t start = functions.first(&iterator);
  for (std::int32_t end = functions.next(&iterator); end != UBRK_DONE;
       start = end, end = functions.next(&iterator)) {
    const std::size_t from = byteOffset[static_cast<std::size_t>(start)];
    const std::size_t to = byteOffset[static_cast<std::size_t>(end)];
    characters.push_back(text.substr(from, to - from));
  }
  return characters;
}

}  // namespace

std::vector<std::string_view> splitCharacters(std::string_view text) {
  // Under the grapheme cluster rules no printable ASCII character joins another: only CR LF
  // does, and both are controls.
  if (isPrintableAscii(text)) {
    std::vector<std::string_view> characters;
    characters.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) characters.push_back(text.substr(i, 1));
    return characters;
  }
  const IcuFunctions* functions = icu();
  if (functions == nullptr) return splitByCodePointRule(text);
  return splitByBreakIterator(*functions, text);
}

bool followsFullGraphemeClusters() { return icu() != nullptr; }

}  // namespace text
