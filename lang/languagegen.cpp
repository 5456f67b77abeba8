// k306-languagegen: writes, at build time, the files outside the program that list its languages,
// from kLanguages and the text catalogue, so that a new language is added in lang/ alone.
//   k306-languagegen nsis OUTPUT            the installer's languages and messages, an NSIS include
//   k306-languagegen fill TEMPLATE OUTPUT   TEMPLATE with every @K306_LANGUAGE_CODES@ replaced by
//                                           the languages' codes, separated by blanks
// Exit status 0, or 2 with one line on standard error.
#include "lang/language.h"
#include "lang/texts.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lang::TextId;

// The installer's messages, each under the name of its NSIS language string.
struct InstallerText {
  const char* langString;
  TextId text;
};
constexpr InstallerText kInstallerTexts[] = {
    {"RUNNING", TextId::installerRunning},
    {"BUSY", TextId::installerBusy},
    {"FROM_MSI", TextId::installerFromMsi},
    {"FOR_ALL", TextId::installerForAllUsers},
    {"FOR_USER", TextId::installerForCurrentUser},
    {"ELSEWHERE", TextId::installerElsewhere},
    {"NEWER", TextId::installerNewer},
    {"PATH_TOO_LONG", TextId::installerPathTooLong},
    {"PATH_SECTION", TextId::installerPathOption},
};

// What a catalogue text's conversions become in the installer: the program's name, and the
// registers and define in which the installer holds the version and folder of the installation a
// message names, and its own version.
struct Placeholder {
  std::string_view conversion;
  std::string_view nsis;
};
constexpr Placeholder kPlaceholders[] = {
    {"%s", "${PRODUCT}"}, {"%1$s", "$R5"}, {"%2$s", "$R6"}, {"%3$s", "${VERSION}"}};

// A catalogue text inside an NSIS string in double quotes: its conversions are replaced as
// kPlaceholders says, any other "$" and '"' are escaped.
std::string nsisString(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Placeholder* placeholder = nullptr;
    for (const Placeholder& candidate : kPlaceholders) {
      if (text.substr(i, candidate.conversion.size()) == candidate.conversion) {
        placeholder = &candidate;
      }
    }
    if (placeholder != nullptr) {
      out += placeholder->nsis;
      i += placeholder->conversion.size() - 1;
    } else if (text[i] == '$') {
      out += "$$";
    } else if (text[i] == '"') {
      out += "$\\\"";
    } else {
      out += text[i];
    }
  }
  return out;
}

// The symbol MUI_LANGUAGE defines for a language: LANG_ and its name in capitals.
std::string nsisLanguageSymbol(const lang::LanguageData& language) {
  std::string symbol = "LANG_";
  for (const char c : language.installerName) {
    symbol += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return symbol;
}

// The installer's languages, the fallback language first: NSIS shows the first one where the
// system's display language is none of them.
std::vector<const lang::LanguageData*> installerOrder() {
  std::vector<const lang::LanguageData*> order{&lang::dataOf(lang::kFallbackLanguage)};
  for (const lang::LanguageData& language : lang::kLanguages) {
    if (language.language != lang::kFallbackLanguage) order.push_back(&language);
  }
  return order;
}

std::string nsisInclude() {
  std::string out =
      "; The installer's languages and messages, written by k306-languagegen from the program's\n"
      "; languages and text catalogue. The first language is the default where the system's\n"
      "; display language is none of them.\n";
  const std::vector<const lang::LanguageData*> order = installerOrder();
  for (const lang::LanguageData* language : order) {
    out += "!insertmacro MUI_LANGUAGE \"" + std::string(language->installerName) + "\"\n";
  }
  out += '\n';
  for (const InstallerText& text : kInstallerTexts) {
    for (const lang::LanguageData* language : order) {
      out += "LangString " + std::string(text.langString) + " ${" + nsisLanguageSymbol(*language) +
             "} \"" + nsisString(lang::translation(text.text, language->language)) + "\"\n";
    }
  }
  return out;
}

std::string languageCodes() {
  std::string codes;
  for (const lang::LanguageData& language : lang::kLanguages) {
    if (!codes.empty()) codes += ' ';
    codes += language.code;
  }
  return codes;
}

std::string filled(std::string text) {
  constexpr std::string_view kMarker = "@K306_LANGUAGE_CODES@";
  const std::string codes = languageCodes();
  for (std::size_t at = text.find(kMarker); at != std::string::npos;
       at = text.find(kMarker, at + codes.size())) {
    text.replace(at, kMarker.size(), codes);
  }
  return text;
}

bool readFile(const char* path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  contents = buffer.str();
  return static_cast<bool>(in) || in.eof();
}

bool writeFile(const char* path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  out.close();
  return static_cast<bool>(out);
}

int fail(const std::string& message) {
  std::fprintf(stderr, "k306-languagegen: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "nsis") {
    if (!writeFile(argv[2], nsisInclude())) return fail(std::string("cannot write ") + argv[2]);
    return 0;
  }
  if (args.size() == 3 && args[0] == "fill") {
    std::string contents;
    if (!readFile(argv[2], contents)) return fail(std::string("cannot read ") + argv[2]);
    if (!writeFile(argv[3], filled(contents))) return fail(std::string("cannot write ") + argv[3]);
    return 0;
  }
  return fail("usage: k306-languagegen nsis OUTPUT | fill TEMPLATE OUTPUT");
}
