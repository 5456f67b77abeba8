// k306-versiongen: turns the version description (version.desc) into the program's version data,
// a Windows version-information block in the 8-bit layout described in version/blocks.h, or into
// the VERSIONINFO resource script that gives a Windows program the same values.
//
//   k306-versiongen <description> <output.cpp>        a source file that puts the data in the
//                                                      executable's section ".k306.version"
//   k306-versiongen --raw <description> <output.bin>   the bare data
//   k306-versiongen --rc <description> <output.rc>     a resource script for windres or rc
//
// The description holds "key = value" lines; a '#' outside a text starts a comment.
//   fixed.file_version    = 1.1.1.0       four numbers 0 to 65535 (the same for product_version)
//   fixed.flags_mask      = 0x3F          32-bit numbers, decimal or 0x hexadecimal: flags_mask,
//                                         flags, os, type, subtype; fixed.date is 64-bit
//   translation           = 0x040C 0x04E4 one entry of the translation list: language, code page
//   table                 = 040C04E4      starts a string table (8 hexadecimal digits)
//   string.CompanyName    = "..."         one text of the current table, in double quotes
// Texts are printable ASCII without double quotes, the same bytes in every 8-bit code page.
// Tables, texts and translation entries are written in the order they are given; a field of the
// fixed part that is not given is 0. Any error is reported with its line and nothing is written.
#include "version/blocks.h"
#include "version/versioninfo.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct DescriptionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct StringTable {
  std::string name;
  std::vector<std::pair<std::string, std::string>> texts;
};

struct Description {
  std::map<std::string, std::uint64_t> fixed;  // fixed-part fields by name
  std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
  std::vector<StringTable> tables;

  // A fixed-part field; 0 when the description leaves it out.
  std::uint64_t fixedField(const char* name) const {
    const auto found = fixed.find(name);
    return found == fixed.end() ? 0 : found->second;
  }
};

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// The line without its comment: from a '#' outside double quotes to the end.
std::string withoutComment(const std::string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"')
      quoted = !quoted;
    else if (line[i] == '#' && !quoted)
      return line.substr(0, i);
  }
  return line;
}

std::uint64_t parseNumber(const std::string& text, std::uint64_t max) {
  if (text.empty()) throw DescriptionError("a number is missing");
  std::size_t used = 0;
  unsigned long long value = 0;
  try {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (!std::isxdigit(static_cast<unsigned char>(text[hex ? 2 : 0]))) throw DescriptionError("");
    value = std::stoull(hex ? text.substr(2) : text, &used, hex ? 16 : 10);
    used += hex ? 2 : 0;
  } catch (const std::exception&) {
    throw DescriptionError("\"" + text + "\" is not a number");
  }
  if (used != text.size()) throw DescriptionError("\"" + text + "\" is not a number");
  if (value > max) throw DescriptionError("\"" + text + "\" is too large");
  return value;
}

// "a.b.c.d" as the two 32-bit halves of a version number, a.b high and c.d low.
std::uint64_t parseVersion(const std::string& text) {
  std::uint64_t version = 0;
  std::size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t dot = text.find('.', at);
    if ((part < 3) != (dot != std::string::npos))
      throw DescriptionError("\"" + text + "\" is not a version of four numbers");
    const std::string piece =
        text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos)
      throw DescriptionError("\"" + text + "\" is not a version of four numbers");
    version = (version << 16) | parseNumber(piece, 0xFFFF);
    at = dot + 1;
  }
  return version;
}

std::string parseText(const std::string& text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"')
    throw DescriptionError("a text must be between double quotes");
  const std::string inner = text.substr(1, text.size() - 2);
  for (const char c : inner)
    if (c < 0x20 || c > 0x7E || c == '"')
      throw DescriptionError("a text may hold printable ASCII characters only, no double quote");
  return inner;
}

Description parseDescription(std::istream& in) {
  Description d;
  const std::map<std::string, std::uint64_t> fixedFields = {
      {"fixed.file_version", 0},        {"fixed.product_version", 0},
      {"fixed.flags_mask", 0xFFFFFFFF}, {"fixed.flags", 0xFFFFFFFF},
      {"fixed.os", 0xFFFFFFFF},         {"fixed.type", 0xFFFFFFFF},
      {"fixed.subtype", 0xFFFFFFFF},    {"fixed.date", ~std::uint64_t{0}},
  };
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    try {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      line = trim(withoutComment(line));
      if (line.empty()) continue;
      const auto equals = line.find('=');
      if (equals == std::string::npos) throw DescriptionError("expected \"key = value\"");
      const std::string key = trim(line.substr(0, equals));
      const std::string value = trim(line.substr(equals + 1));

      if (const auto field = fixedFields.find(key); field != fixedFields.end()) {
        if (d.fixed.count(key) != 0) throw DescriptionError(key + " is given twice");
        d.fixed[key] = field->second == 0 ? parseVersion(value) : parseNumber(value, field->second);
      } else if (key == "translation") {
        std::istringstream words(value);
        std::string language, codePage, extra;
        if (!(words >> language >> codePage) || (words >> extra))
          throw DescriptionError("a translation is a language and a code page");
        d.translations.emplace_back(static_cast<std::uint16_t>(parseNumber(language, 0xFFFF)),
                                    static_cast<std::uint16_t>(parseNumber(codePage, 0xFFFF)));
      } else if (key == "table") {
        if (value.size() != 8 ||
            value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
          throw DescriptionError("a table name is 8 hexadecimal digits");
        d.tables.push_back({value, {}});
      } else if (key.rfind("string.", 0) == 0) {
        const std::string name = key.substr(7);
        if (name.empty() ||
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::string::npos)
          throw DescriptionError("a key name is made of letters, digits and '_'");
        if (d.tables.empty())
          throw DescriptionError("a text comes after the \"table\" it belongs to");
        for (const auto& [existing, text] : d.tables.back().texts)
          if (existing == name)
            throw DescriptionError(name + " is given twice in table " + d.tables.back().name);
        d.tables.back().texts.emplace_back(name, parseText(value));
      } else {
        throw DescriptionError("unknown key \"" + key + "\"");
      }
    } catch (const DescriptionError& e) {
      throw DescriptionError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return d;
}

// ---------------------------------------------------------------------------------------------
// Writing the blocks

struct Node {
  std::string key;
  std::vector<std::uint8_t> value;
  std::vector<Node> children;
};

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::size_t v) {
  out[at] = static_cast<std::uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void pad4(std::vector<std::uint8_t>& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

// A block's length stops at its last byte; the padding after it belongs to its parent.
void writeNode(const Node& node, std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  out.resize(start + 4);
  out.insert(out.end(), node.key.begin(), node.key.end());
  out.push_back(0);
  if (!node.value.empty() || !node.children.empty()) pad4(out);
  out.insert(out.end(), node.value.begin(), node.value.end());
  for (const Node& child : node.children) {
    pad4(out);
    writeNode(child, out);
  }
  const std::size_t length = out.size() - start;
  if (length > kVersionDataMaxSize || node.value.size() > kVersionDataMaxSize)
    throw DescriptionError("the version data is longer than 65535 bytes");
  put16(out, start, length);
  put16(out, start + 2, node.value.size());
}

std::vector<std::uint8_t> versionData(const Description& d) {
  auto fixed = [&](const char* name) { return d.fixedField(name); };
  Node root{"VS_VERSION_INFO", {}, {}};
  append32(root.value, 0xFEEF04BD);  // signature of the fixed part
  append32(root.value, 0x00010000);  // its structure version, 1.0
  for (const char* name : {"fixed.file_version", "fixed.product_version"}) {
    append32(root.value, static_cast<std::uint32_t>(fixed(name) >> 32));
    append32(root.value, static_cast<std::uint32_t>(fixed(name)));
  }
  for (const char* name :
       {"fixed.flags_mask", "fixed.flags", "fixed.os", "fixed.type", "fixed.subtype"})
    append32(root.value, static_cast<std::uint32_t>(fixed(name)));
  append32(root.value, static_cast<std::uint32_t>(fixed("fixed.date") >> 32));
  append32(root.value, static_cast<std::uint32_t>(fixed("fixed.date")));

  if (!d.tables.empty()) {
    Node strings{"StringFileInfo", {}, {}};
    for (const StringTable& table : d.tables) {
      Node t{table.name, {}, {}};
      for (const auto& [key, text] : table.texts) {
        Node s{key, std::vector<std::uint8_t>(text.begin(), text.end()), {}};
        s.value.push_back(0);
        t.children.push_back(std::move(s));
      }
      strings.children.push_back(std::move(t));
    }
    root.children.push_back(std::move(strings));
  }
  if (!d.translations.empty()) {
    Node list{"Translation", {}, {}};
    for (const auto& [language, codePage] : d.translations) {
      list.value.push_back(static_cast<std::uint8_t>(language & 0xFF));
      list.value.push_back(static_cast<std::uint8_t>(language >> 8));
      list.value.push_back(static_cast<std::uint8_t>(codePage & 0xFF));
      list.value.push_back(static_cast<std::uint8_t>(codePage >> 8));
    }
    root.children.push_back(Node{"VarFileInfo", {}, {std::move(list)}});
  }
  std::vector<std::uint8_t> out;
  writeNode(root, out);
  return out;
}

std::string sourceFile(const std::vector<std::uint8_t>& data) {
  std::ostringstream out;
  out << "// The program's version data, generated at build time by k306-versiongen from\n"
         "// resources/version/version.desc. The version functions find it by its section name.\n"
         "static const unsigned char k306VersionData["
      << data.size() << "]\n    __attribute__((section(\"" << kVersionSectionName
      << "\"), used, aligned(4))) = {";
  for (std::size_t i = 0; i < data.size(); ++i) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02x,", data[i]);
    out << (i % 12 == 0 ? "\n    " : " ") << byte;
  }
  out << "\n};\n";
  return out.str();
}

// The resource script of the same data: the fixed part as VERSIONINFO statements, the tables
// and the translation list as blocks. Texts end with an explicit zero, as in the 8-bit data.
std::string resourceScript(const Description& d) {
  auto fixed = [&](const char* name) { return d.fixedField(name); };
  if (fixed("fixed.date") != 0)
    throw DescriptionError("a resource script has no statement for fixed.date: leave it 0");
  auto version = [](std::uint64_t v) {
    return std::to_string(v >> 48) + "," + std::to_string((v >> 32) & 0xFFFF) + "," +
           std::to_string((v >> 16) & 0xFFFF) + "," + std::to_string(v & 0xFFFF);
  };
  auto hex = [](std::uint64_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(v));
    return std::string(text);
  };
  std::ostringstream out;
  out << "// The program's version resource, generated at build time by k306-versiongen from\n"
         "// resources/version/version.desc.\n"
         "1 VERSIONINFO\n"
      << "FILEVERSION " << version(fixed("fixed.file_version")) << "\n"
      << "PRODUCTVERSION " << version(fixed("fixed.product_version")) << "\n"
      << "FILEFLAGSMASK " << hex(fixed("fixed.flags_mask")) << "\n"
      << "FILEFLAGS " << hex(fixed("fixed.flags")) << "\n"
      << "FILEOS " << hex(fixed("fixed.os")) << "\n"
      << "FILETYPE " << hex(fixed("fixed.type")) << "\n"
      << "FILESUBTYPE " << hex(fixed("fixed.subtype")) << "\n"
      << "BEGIN\n";
  if (!d.tables.empty()) {
    out << "  BLOCK \"StringFileInfo\"\n  BEGIN\n";
    for (const StringTable& table : d.tables) {
      out << "    BLOCK \"" << table.name << "\"\n    BEGIN\n";
      for (const auto& [key, text] : table.texts) {
        std::string escaped;
        for (const char c : text) {
          if (c == '\\') escaped += '\\';  // the script's escape character stands for itself
          escaped += c;
        }
        out << "      VALUE \"" << key << "\", \"" << escaped << "\\0\"\n";
      }
      out << "    END\n";
    }
    out << "  END\n";
  }
  if (!d.translations.empty()) {
    out << "  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\"";
    for (const auto& [language, codePage] : d.translations)
      out << ", " << hex(language) << ", " << hex(codePage);
    out << "\n  END\n";
  }
  out << "END\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  const bool raw = mode == "--raw";
  const bool script = mode == "--rc";
  if (argc != 3 && !raw && !script) {
    std::cerr << "usage: k306-versiongen [--raw | --rc] <description> <output>\n";
    return 2;
  }
  const std::string input = argv[argc - 2];
  const std::string output = argv[argc - 1];
  try {
    std::ifstream in(input);
    if (!in) throw DescriptionError("cannot read " + input);
    const Description description = parseDescription(in);
    std::string bytes;
    if (script) {
      bytes = resourceScript(description);
    } else {
      const auto data = versionData(description);
      bytes = raw ? std::string(data.begin(), data.end()) : sourceFile(data);
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw DescriptionError("cannot write " + output);
  } catch (const DescriptionError& e) {
    std::cerr << input << ": " << e.what() << '\n';
    std::remove(output.c_str());
    return 1;
  }
  return 0;
}
