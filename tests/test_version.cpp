// Tests of the version data: the texts the program carries in its own executable, the lookup by
// translation list and key, the window title, the running program's own data read from any
// folder, the generator of the data, and malformed files and blocks (which must give no value,
// never a crash or a read outside the buffer).
#include "form/Infodeversion.h"
#include "version/blocks.h"
#include "version/versioninfo.h"
#include "version_expectations.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Text = std::optional<std::string>;

// Used only in failure messages. A present text is shown in quotes, so an empty text appears as ""
// and cannot be mistaken for the absent value.
std::string show(const Text& t) { return t ? "\"" + *t + "\"" : std::string("no value"); }

// Writes the low two bytes of v in little-endian order, low byte first, so put16(b, 0, 0x1234)
// stores 34 12. b.at() throws std::out_of_range unless the bytes already exist, so callers size
// the buffer first.
void put16(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 2; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}
// Same as put16 for four bytes. It fills the 32-bit words of the fixed part and the ELF header and
// section header fields of that width.
void put32(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}
// Same for eight bytes. It serves the 64-bit ELF offsets and sizes, including the all-ones values
// the broken-file cases write.
void put64(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}
// Little-endian read that starts at the highest byte and shifts left. Reading two bytes 34 12
// gives 0x1234. Tests use it to find where elf() put a name or the name table.
std::uint64_t get(const Bytes& b, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}
// Grows the buffer by four zero bytes before filling them, which keeps put32's bounds check
// satisfied.
void append32(Bytes& b, std::uint32_t v) {
  b.resize(b.size() + 4);
  put32(b, b.size() - 4, v);
}

// ---------------------------------------------------------------------------------------------
// Writer of version blocks, with ways to break them

struct Node {
  // One version block to serialize: a key, raw value bytes and child blocks. Default arguments let
  // the helpers below build leaves and containers alike.
  Node(std::string k, Bytes v = {}, std::vector<Node> c = {})
      : key(std::move(k)), value(std::move(v)), children(std::move(c)) {}
  std::string key;
  // Written verbatim after the key. Its byte count becomes wValueLength unless valueLength
  // overrides it.
  Bytes value;
  std::vector<Node> children;
  // When set, this number is stored even if it contradicts the bytes written. The malformed-data
  // tests use it to make a block claim more or less room than it has.
  std::optional<std::uint16_t> length;       // written instead of the real wLength
  std::optional<std::uint16_t> valueLength;  // written instead of the real wValueLength
  // When false, no zero follows the key, so the key runs straight into the padding, value or end
  // of data.
  bool keyTerminated = true;
};

// A string's bytes plus one terminating zero. The empty string gives the single byte 00, the form
// the program's empty texts take.
Bytes textBytes(const std::string& s) {
  Bytes b(s.begin(), s.end());
  b.push_back(0);
  return b;
}

// A text block of a string table: its value is the zero-terminated text.
Node text(const std::string& key, const std::string& value) { return {key, textBytes(value), {}}; }

// A string table: a named block with no value whose children are its texts.
Node table(const std::string& name, std::vector<Node> texts) {
  return {name, {}, std::move(texts)};
}

Node stringFileInfo(std::vector<Node> tables) { return {"StringFileInfo", {}, std::move(tables)}; }

// The VarFileInfo block holds one Translation child, whose value is the raw entry bytes, so tests
// can pass lists that are cut short or hold odd bytes.
Node varFileInfo(const Bytes& entries) {
  return {"VarFileInfo", {}, {Node{"Translation", entries, {}}}};
}

// Each pair becomes four bytes: language low, language high, code page low, code page high.
// {0x040C, 0x04E4} gives 0C 04 E4 04.
Bytes entries(std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> list) {
  Bytes b;
  for (const auto& [language, codePage] : list) {
    b.push_back(static_cast<std::uint8_t>(language));
    b.push_back(static_cast<std::uint8_t>(language >> 8));
    b.push_back(static_cast<std::uint8_t>(codePage));
    b.push_back(static_cast<std::uint8_t>(codePage >> 8));
  }
  return b;
}

// The title expected for the program's own data: caption, description, company, then " version "
// and the file version.
const std::string kProgramTitle = "K306 calcul Atelier Ohmique version " + kVersion;

// The fixed part the program declares: file and product version the project's, flags mask 0x3F,
// flags 0, OS 4, type 1, subtype 0, date 0.
Bytes programFixedPart() {
  // Thirteen 32-bit words, 52 bytes in all, in the order listed. The generator tests rely on that
  // size and on these offsets: file version at 8 and 12, product version at 16 and 20, date at 44
  // and 48.
  Bytes b;
  for (std::uint32_t v : {0xFEEF04BDu, 0x00010000u, kVersionHigh, kVersionLow, kVersionHigh,
                          kVersionLow, 0x3Fu, 0u, 4u, 1u, 0u, 0u, 0u})
    append32(b, v);
  return b;
}

// Every outermost block built here carries the program's fixed part. Tests that want other fixed
// values overwrite them in the returned node.
Node root(std::vector<Node> children) {
  return {"VS_VERSION_INFO", programFixedPart(), std::move(children)};
}

// The program's string table, keys in the declared order.
Node programTable() {
  // The table name matches the single translation entry of programData. Lookups therefore reach
  // this table, and the keys appear in the byte order the program itself declares.
  return table("040C04E4",
               {text("CompanyName", "Atelier Ohmique"), text("FileDescription", "calcul"),
                text("FileVersion", kVersion), text("InternalName", ""), text("LegalCopyright", ""),
                text("LegalTrademarks", ""), text("OriginalFilename", ""), text("ProductName", ""),
                text("ProductVersion", "1.0.0.0"), text("Comments", "")});
}

// The exact block the program and the generator must produce. Several tests compare raw bytes
// against build(programData()).
Node programData() {
  return root({stringFileInfo({programTable()}), varFileInfo(entries({{0x040C, 0x04E4}}))});
}

// Pads to a multiple of four counted from the start of out. Each build starts from an empty
// buffer, so this aligns offsets within the whole block.
void pad4(Bytes& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

// Block layout: a 4-byte header of wLength and wValueLength, then the key, its zero, padding, the
// value, and each child padded and written recursively. The header is reserved first and filled
// last because wLength is only known once the children are written. Example:
// text("FileDescription", "calcul") has 4 + 15 + 1 = 20 bytes before its 7-byte value, so wLength
// is 27 and wValueLength is 7.
void write(const Node& node, Bytes& out) {
  const std::size_t start = out.size();
  out.resize(start + 4);
  out.insert(out.end(), node.key.begin(), node.key.end());
  if (node.keyTerminated) out.push_back(0);
  // With neither value nor children, nothing follows the key. The block then ends right after its
  // zero, or right after the key when keyTerminated is false, with no trailing padding.
  if (!node.value.empty() || !node.children.empty()) pad4(out);
  out.insert(out.end(), node.value.begin(), node.value.end());
  for (const Node& child : node.children) {
    pad4(out);
    write(child, out);
  }
  // wLength spans from the block's own header to its last child byte, children's padding included.
  // It is truncated to 16 bits, and an override in length replaces it unchanged.
  put16(out, start, node.length.value_or(static_cast<std::uint16_t>(out.size() - start)));
  // wValueLength is the value's size in bytes, whatever the block holds.
  put16(out, start + 2, node.valueLength.value_or(static_cast<std::uint16_t>(node.value.size())));
}

Bytes build(const Node& node) {
  Bytes out;
  write(node, out);
  return out;
}

// Returns the first child with exactly this key and throws std::runtime_error if there is none.
// The reference lets the corruption lambdas edit a block inside the tree in place.
Node& child(Node& parent, const std::string& key) {
  for (Node& c : parent.children)
    if (c.key == key) return c;
  throw std::runtime_error("no child " + key);
}

// Reaches a text of the program's table through StringFileInfo and 040C04E4. It throws if
// programData's shape ever lacks one of them.
Node& programText(Node& data, const std::string& key) {
  return child(child(child(data, "StringFileInfo"), "040C04E4"), key);
}

// ---------------------------------------------------------------------------------------------
// Writer of small ELF64 files: header, section contents, section name table, section headers

struct ElfSection {
  // Section name, written into the name table elf() builds.
  std::string name;
  Bytes data;
  std::uint32_t type = 1;  // program data
};

// The built file, plus the offsets needed to patch single header fields after building.
struct ElfFile {
  Bytes bytes;
  std::vector<std::size_t> headerAt;  // offset of each section header, 0 being the null section
  std::size_t namesIndex = 0;         // index of the section name table

  // Absolute file offset of one field of a section header. headerAt.at() throws for a section
  // index the file does not have.
  std::size_t field(std::size_t section, std::size_t offset) const {
    return headerAt.at(section) + offset;
  }
};

// ELF header fields
constexpr std::size_t kTableOffset = 40, kEntrySize = 58, kCount = 60, kNamesIndex = 62;
// Section header fields
constexpr std::size_t kName = 0, kType = 4, kOffset = 24, kSize = 32, kLink = 40;

// The file layout is a 64-byte ELF header, each section's data aligned to 8, then a name table,
// then an aligned table of 64-byte section headers. The header table holds the null section 0, the
// given sections as 1..n, and the name table last. A section with empty data still gets an offset,
// at the current aligned end.
ElfFile elf(const std::vector<ElfSection>& sections) {
  ElfFile f;
  Bytes& b = f.bytes;
  b.assign(64, 0);
  // The ELF magic, class 2 for 64-bit, data 1 for little-endian, and version 1. The broken-file
  // cases change bytes 1, 4 and 5 of this array.
  const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
  std::copy(std::begin(ident), std::end(ident), b.begin());
  put16(b, 16, 2);   // executable
  put16(b, 18, 62);  // x86-64
  // e_version at offset 20 is 1, and e_ehsize at offset 52 records the 64-byte header.
  put32(b, 20, 1);
  put16(b, 52, 64);

  // File offset of each section's data, in the order given, used later for sh_offset.
  std::vector<std::size_t> dataAt;
  for (const ElfSection& s : sections) {
    while (b.size() % 8 != 0) b.push_back(0);
    dataAt.push_back(b.size());
    b.insert(b.end(), s.data.begin(), s.data.end());
  }
  std::vector<std::size_t> nameAt;
  // The name table starts with a zero byte. Name offset 0 is thus the empty name that the zeroed
  // null section 0 uses, and the first given name sits at offset 1.
  const std::size_t namesAt = b.size();
  b.push_back(0);
  for (const ElfSection& s : sections) {
    // Name offsets are relative to the start of the name table, as sh_name requires. With sections
    // ".text" and a second name, they are 1 and 7.
    nameAt.push_back(b.size() - namesAt);
    b.insert(b.end(), s.name.begin(), s.name.end());
    b.push_back(0);
  }
  const std::size_t namesNameAt = b.size() - namesAt;
  const std::string namesName = ".shstrtab";
  b.insert(b.end(), namesName.begin(), namesName.end());
  b.push_back(0);
  // Size of the name table, counting the zero after ".shstrtab".
  const std::size_t namesSize = b.size() - namesAt;

  while (b.size() % 8 != 0) b.push_back(0);
  const std::size_t tableAt = b.size();
  // Two more than the given sections: the null section 0 and the name table.
  const std::size_t count = sections.size() + 2;
  // The headers are zero-filled, so fields not written here (flags, address, link, alignment,
  // entry size) stay 0. The extended-numbering cases put their values into section 0's size and
  // link.
  b.resize(tableAt + 64 * count, 0);
  for (std::size_t i = 0; i < count; ++i) f.headerAt.push_back(tableAt + 64 * i);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    put32(b, f.field(i + 1, kName), nameAt[i]);
    put32(b, f.field(i + 1, kType), sections[i].type);
    put64(b, f.field(i + 1, kOffset), dataAt[i]);
    put64(b, f.field(i + 1, kSize), sections[i].data.size());
  }
  // The name table is the last header. Its index goes into e_shstrndx and is what the corruption
  // lambdas patch.
  f.namesIndex = count - 1;
  put32(b, f.field(f.namesIndex, kName), namesNameAt);
  put32(b, f.field(f.namesIndex, kType), 3);  // string table
  put64(b, f.field(f.namesIndex, kOffset), namesAt);
  put64(b, f.field(f.namesIndex, kSize), namesSize);

  // ELF header fields written last, once the table's offset and count are known: e_shoff,
  // e_shentsize, e_shnum, e_shstrndx.
  put64(b, kTableOffset, tableAt);
  put16(b, kEntrySize, 64);
  put16(b, kCount, count);
  put16(b, kNamesIndex, f.namesIndex);
  return f;
}

// The version section sits between two ordinary sections. Counting the null section, that puts it
// at index 2, the value kVersionSection names.
ElfFile elfWithVersionData(const Bytes& data) {
  return elf({{".text", Bytes(16, 0x90)}, {kVersionSectionName, data}, {".data", Bytes(8, 1)}});
}
constexpr std::size_t kVersionSection = 2;  // index of the version section in elfWithVersionData

// A fresh directory for the files a test writes, removed afterwards.
class TempDir {
 public:
  // mkdtemp replaces the XXXXXX in place, which is why the writable buffer of pattern is passed.
  // Failure throws, so no test runs without a directory.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "k306-version-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
  }
  // The error_code overload of remove_all is used, so a failed removal cannot throw out of a
  // destructor during stack unwinding.
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Copying is deleted because two copies would each remove the same directory.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Each file gets a name of its own: rewriting a file in place costs a flush on some file
  // systems, which makes loops over hundreds of files slow.
  std::string fresh(const std::string& name) {
    // The counter prefix gives names such as "1-lookup", "2-lookup", even when a loop passes the
    // same name each time.
    return (path_ / (std::to_string(++files_) + "-" + name)).string();
  }

  // Always a fresh name, opened in binary mode so bytes such as CR LF or zeros reach the file
  // unchanged.
  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string file = fresh(name);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  std::string write(const std::string& name, const std::string& text) {
    return write(name, Bytes(text.begin(), text.end()));
  }
  // Joins the name without the counter prefix, for fixed names like "log", a made-up folder, or
  // "absent", which must not exist. An empty name gives the directory itself.
  std::string path(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
  // Counts the files fresh has named. It only grows, so names never repeat within one TempDir.
  int files_ = 0;
};

// Reads the whole file in binary. A file that cannot be opened yields an empty vector rather than
// an error.
Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A new InfoDeVersion per call, so each read opens the file at path afresh.
Text readWith(const std::string& path, int index) { return InfoDeVersion(path).LireValeur(index); }

// Path to the built program, supplied by the build as K306_PROGRAM_PATH.
std::string programPath() { return K306_PROGRAM_PATH; }

// ---------------------------------------------------------------------------------------------
// The program's own version data

TEST(ProgramVersionData, EveryKeyIndexGivesTheDeclaredText) {
  // ASSERT stops the test when the program file is absent, so the loop never reads a missing path.
  const std::string path = programPath();
  ASSERT_TRUE(fs::is_regular_file(path)) << path;
  const InfoDeVersion info(path);
  // Each pair comes from version_expectations.h. On failure, the message names the key through
  // CLES_VERSION and shows what was read.
  for (const KeyText& c : kProgramKeyTexts)
    EXPECT_EQ(info.LireValeur(c.index), c.expected)
        << "index " << c.index << " (" << InfoDeVersion::CLES_VERSION[c.index] << ") gave "
        << show(info.LireValeur(c.index));
}

TEST(ProgramVersionData, TitleShowsDescriptionCompanyAndFileVersion) {
  const InfoDeVersion info(programPath());
  // The title must be built from the description, company and file version read from the program
  // itself.
  EXPECT_EQ(titleWithVersion("K306", info), kProgramTitle);
}

TEST(ProgramVersionData, IsTheDeclaredBlockByteForByte) {
  const std::string path = programPath();
  // The handle is preset to a nonzero value, so a call that writes 0 into it is told apart from
  // one that leaves it alone.
  std::uint32_t handle = 77;
  const std::uint32_t size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  ASSERT_GT(size, 0u);
  // A buffer of exactly the reported size: the whole block must fit with no slack.
  Bytes data(size);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data.data()));
  EXPECT_EQ(data, build(programData()));

  // The fixed part, field by field.
  void* value = nullptr;
  unsigned length = 0;
  // The path "\\" queries the root, whose value is the fixed part. expectProgramFixedPart then
  // checks it field by field.
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", &value, &length));
  expectProgramFixedPart(value, length);
}

TEST(ProgramVersionData, IndexOutsideTheKeyTableGivesNoValue) {
  const InfoDeVersion info(programPath());
  // The lookup test reads indices 0 to 11, so -1 and 12 are the first values outside on each side.
  // INT_MIN and INT_MAX test the extremes.
  for (const int index : {-1, 12, 13, 100, INT_MIN, INT_MAX})
    EXPECT_EQ(info.LireValeur(index), std::nullopt) << "index " << index;
}

// ---------------------------------------------------------------------------------------------
// Lookup by translation list and key

TEST(VersionLookup, EachIndexReadsItsOwnKey) {
  // Listed in index order: index i must read keys[i]. Every value differs, so reading the wrong
  // key shows up as a wrong text, not as a pass.
  const char* keys[] = {"InternalName", "OriginalFilename", "ProductName",     "ProductVersion",
                        "FileVersion",  "FileDescription",  "LegalTrademarks", "PrivateBuild",
                        "SpecialBuild", "Comments",         "CompanyName",     "LegalCopyright"};
  std::vector<Node> texts;
  for (const char* key : keys) texts.push_back(text(key, std::string("value of ") + key));
  TempDir dir;
  const std::string path = dir.write(
      "all-keys", elfWithVersionData(build(root({stringFileInfo({table("040C04E4", texts)}),
                                                 varFileInfo(entries({{0x040C, 0x04E4}}))})))
                      .bytes);
  // Every index must find its own key in a table holding all twelve keys, whatever their order in
  // the table.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(readWith(path, i), Text(std::string("value of ") + keys[i])) << "index " << i;
}

// Index 5 reads FileDescription, 9 reads Comments, 0 reads InternalName and 7 reads PrivateBuild,
// matching the key order checked in EachIndexReadsItsOwnKey.
TEST(VersionLookup, TranslationListAndTables) {
  const Node french = programTable();
  struct Case {
    const char* name;
    Node data;
    int index;
    Text expected;
  };
  // A translation entry is read as two little-endian 16-bit numbers: 0C 04 E4 04 gives 040C and
  // 04E4, so the table is "040C04E4". Decoy tables hold the other byte orders. A three-byte list
  // holds no whole entry, and in a six-byte list the two bytes past the entry are ignored. With
  // two entries, the expected values all come from the table of the last entry.
  const Case cases[] = {
      {"no translation list", root({stringFileInfo({french})}), 5, std::nullopt},
      {"empty translation list", root({stringFileInfo({french}), varFileInfo({})}), 5,
       std::nullopt},
      {"translation list shorter than one entry",
       root({stringFileInfo({french}), varFileInfo({0x0C, 0x04, 0xE4})}), 5, std::nullopt},
      {"bytes past the last whole entry are dropped",
       root({stringFileInfo({french}), varFileInfo({0x0C, 0x04, 0xE4, 0x04, 0x09, 0x04})}), 5,
       "calcul"},
      {"entry 0C 04 E4 04 names table 040C04E4",
       root({stringFileInfo({table("0C04E404", {text("FileDescription", "bytes in file order")}),
                             table("04E4040C", {text("FileDescription", "code page first")}),
                             table("040C04E4", {text("FileDescription", "language first")})}),
             varFileInfo({0x0C, 0x04, 0xE4, 0x04})}),
       5, "language first"},
      {"entry E4 04 0C 04 names table 04E4040C",
       root({stringFileInfo({table("040C04E4", {text("FileDescription", "language first")}),
                             table("04E4040C", {text("FileDescription", "code page first")})}),
             varFileInfo({0xE4, 0x04, 0x0C, 0x04})}),
       5, "code page first"},
      {"table name in lower case",
       root({stringFileInfo({table("040c04e4", {text("FileDescription", "calcul")})}),
             varFileInfo(entries({{0x040C, 0x04E4}}))}),
       5, "calcul"},
      {"key in another case",
       root({stringFileInfo({table("040C04E4", {text("fileDESCRIPTION", "calcul")})}),
             varFileInfo(entries({{0x040C, 0x04E4}}))}),
       5, "calcul"},
      {"a longer key does not match",
       root({stringFileInfo({table("040C04E4", {text("FileDescriptions", "calcul")})}),
             varFileInfo(entries({{0x040C, 0x04E4}}))}),
       5, std::nullopt},
      {"a shorter key does not match",
       root({stringFileInfo({table("040C04E4", {text("FileDesc", "calcul")})}),
             varFileInfo(entries({{0x040C, 0x04E4}}))}),
       5, std::nullopt},
      {"two translations: the second's value",
       root({stringFileInfo({table("040C04E4", {text("FileDescription", "first"),
                                                text("Comments", "only first")}),
                             table("040904B0", {text("FileDescription", "second")})}),
             varFileInfo(entries({{0x040C, 0x04E4}, {0x0409, 0x04B0}}))}),
       5, "second"},
      {"two translations: a key only the first table holds",
       root({stringFileInfo({table("040C04E4", {text("FileDescription", "first"),
                                                text("Comments", "only first")}),
                             table("040904B0", {text("FileDescription", "second")})}),
             varFileInfo(entries({{0x040C, 0x04E4}, {0x0409, 0x04B0}}))}),
       9, std::nullopt},
      {"two translations: the second has no table",
       root({stringFileInfo({french}), varFileInfo(entries({{0x040C, 0x04E4}, {0x0409, 0x04B0}}))}),
       5, std::nullopt},
      {"two translations: only the second has a table",
       root({stringFileInfo({french}), varFileInfo(entries({{0x0409, 0x04B0}, {0x040C, 0x04E4}}))}),
       5, "calcul"},
      {"no table for the translation",
       root({stringFileInfo({french}), varFileInfo(entries({{0x0407, 0x04E4}}))}), 5, std::nullopt},
      {"no string tables at all", root({varFileInfo(entries({{0x040C, 0x04E4}}))}), 5,
       std::nullopt},
      {"empty text", programData(), 0, ""},
      {"text of length 0",
       root({stringFileInfo({table("040C04E4", {Node{"FileDescription", {}, {}}})}),
             varFileInfo(entries({{0x040C, 0x04E4}}))}),
       5, ""},
      {"text ends at its first zero",
       root({stringFileInfo(
                 {table("040C04E4", {Node{"FileDescription", textBytes("cal\0cul"), {}}})}),
             varFileInfo(entries({{0x040C, 0x04E4}}))}),
       5, "cal"},
      {"text without its terminating zero",
       root({stringFileInfo({table("040C04E4",
                                   {Node{"FileDescription", {'c', 'a', 'l', 'c', 'u', 'l'}, {}}})}),
             varFileInfo(entries({{0x040C, 0x04E4}}))}),
       5, std::nullopt},
      {"key absent from the table", programData(), 7, std::nullopt},
  };
  // One directory for every case; TempDir::write still gives each case a file of its own.
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.write("lookup", elfWithVersionData(build(c.data)).bytes);
    const Text got = readWith(path, c.index);
    // show() prints the value read, so an empty text and no value look different in the log.
    EXPECT_EQ(got, c.expected) << c.name << ": got " << show(got);
  }
}

// The expected titles imply the form caption, space, description, space, company, " version ",
// file version, with missing parts empty. Empty parts leave "K306   version " with three spaces.
TEST(VersionLookup, WindowTitle) {
  Node onlyFileVersion =
      root({stringFileInfo({table("040C04E4", {text("FileVersion", "1.1.1.0")})}),
            varFileInfo(entries({{0x040C, 0x04E4}}))});
  struct Case {
    const char* name;
    // A file without version data is an ELF file holding only a .text section. That keeps the file
    // itself valid, so only the absent data is tested.
    std::optional<Node> data;  // no value: a file without version data
    std::string caption;
    std::string expected;
  };
  const Case cases[] = {
      {"program data", programData(), "K306", kProgramTitle},
      {"no version data", std::nullopt, "K306", "K306   version "},
      {"no translation list", root({stringFileInfo({programTable()})}), "K306", "K306   version "},
      {"only the file version", onlyFileVersion, "K306", "K306   version 1.1.1.0"},
      {"another caption", programData(), "K304", "K304" + kProgramTitle.substr(4)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.write("title", c.data ? elfWithVersionData(build(*c.data)).bytes
                                                       : elf({{".text", Bytes(16, 0x90)}}).bytes);
    EXPECT_EQ(titleWithVersion(c.caption, InfoDeVersion(path)), c.expected) << c.name;
  }
}

// This test program carries the program's version data, as calcul-k306 does. When it is started
// again from another folder, K306_EXPECTED_PROGRAM holds the path it was started as.
TEST(RunningProgram, ReadsItsOwnVersionData) {
  // Default construction reads the running executable's own path. In a plain run, that is the
  // target of /proc/self/exe.
  const InfoDeVersion info;
  // Set only by the parent run of the test below, which starts a copy of this executable.
  const char* expected = std::getenv("K306_EXPECTED_PROGRAM");
  EXPECT_EQ(info.Chemin, expected != nullptr ? std::string(expected)
                                             : fs::read_symlink("/proc/self/exe").string());
  // pChemin must point into Chemin's own buffer, not into a copy.
  EXPECT_EQ(info.pChemin, info.Chemin.c_str());
  EXPECT_EQ(titleWithVersion("K306", info), kProgramTitle);
}

// A folder name that is not UTF-8 (Latin-1 letters, a lone continuation byte, an overlong
// slash) must reach the version functions byte for byte: re-encoded, it names no file.
TEST(RunningProgram, ReadsItsOwnVersionDataFromAFolderWhoseNameIsNotUtf8) {
  TempDir dir;
  // The folder's byte sequence is kept in separate literals, so the hexadecimal escapes end where
  // intended.
  const std::string folder = dir.path(
      "donn\xe9"
      "es \x80\xc0\xaf \xff");
  fs::create_directory(folder);
  const std::string copy = folder + "/test_version";
  // The copy is this very test executable, so it carries the same version data and the same
  // expected title.
  fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
  fs::permissions(copy, fs::perms::owner_exec, fs::perm_options::add);

  // Environment variable and executable are quoted in single quotes for the shell, which holds
  // because the folder name contains no single quote. The filter runs only the test above in the
  // child, with all output sent to a log.
  const std::string command = "K306_EXPECTED_PROGRAM='" + copy + "' '" + copy +
                              "' --gtest_filter=RunningProgram.ReadsItsOwnVersionData"
                              " >'" +
                              dir.path("log") + "' 2>&1";
  const int raw = std::system(command.c_str());
  const Bytes log = readFile(dir.path("log"));
  // The child exits with status 0 only if its test passed. On failure the log is printed, so the
  // child's own failure messages are visible here.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
      << "started from the folder, the program did not read its own title:\n"
      << std::string(log.begin(), log.end());
}

TEST(VersionLookup, EmptyPathIsAnEmptyTextAndNoValue) {
  // Built from an empty string, not default-constructed, so it must not fall back on the running
  // program.
  const InfoDeVersion info{std::string()};
  // pChemin is still a valid pointer to an empty C string, never null.
  ASSERT_NE(info.pChemin, nullptr);
  EXPECT_STREQ(info.pChemin, "");
  EXPECT_EQ(info.LireValeur(5), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Sub-block paths

TEST(VersionQuery, SubBlockPaths) {
  // The cases expect "" to act like "\\" and names to match without regard to case. A table's path
  // gives its empty value, a path continuing under a text fails, and neither a partial name nor
  // the root's own key forms a path.
  const Bytes data = build(programData());
  struct Case {
    const char* path;
    std::optional<Bytes> expected;  // no value: the query fails
  };
  const Bytes fixed = programFixedPart();
  const Case cases[] = {
      {"\\", fixed},
      {"", fixed},
      {"\\VarFileInfo\\Translation", Bytes{0x0C, 0x04, 0xE4, 0x04}},
      {"\\varfileinfo\\TRANSLATION", Bytes{0x0C, 0x04, 0xE4, 0x04}},
      {"\\StringFileInfo\\040C04E4\\CompanyName", textBytes("Atelier Ohmique")},
      {"\\StringFileInfo\\040C04E4\\ProductVersion", textBytes("1.0.0.0")},
      {"\\StringFileInfo\\040C04E4\\Comments", textBytes("")},
      {"\\StringFileInfo\\040C04E4", Bytes{}},
      {"\\StringFileInfo\\040C04E4\\PrivateBuild", std::nullopt},
      {"\\StringFileInfo\\040C04E4\\CompanyName\\More", std::nullopt},
      {"\\StringFileInfo\\040904B0\\CompanyName", std::nullopt},
      {"\\StringFile", std::nullopt},
      {"\\Translation", std::nullopt},
      {"\\VS_VERSION_INFO", std::nullopt},
  };
  for (const Case& c : cases) {
    void* value = nullptr;
    unsigned length = 0;
    const bool found = VerQueryValueA(data.data(), c.path, &value, &length);
    // ASSERT stops the case when found differs from what is expected, before value is
    // dereferenced.
    ASSERT_EQ(found, c.expected.has_value()) << c.path;
    if (!found) continue;
    const auto* v = static_cast<const std::uint8_t*>(value);
    // The returned pointer and length must lie wholly inside the queried buffer.
    ASSERT_GE(v, data.data()) << c.path;
    ASSERT_LE(v + length, data.data() + data.size()) << c.path;
    EXPECT_EQ(Bytes(v, v + length), *c.expected) << c.path;
  }
}

// Each call passes a null for one argument in turn. Each must fail rather than dereference it.
TEST(VersionQuery, MissingArgumentsFail) {
  const Bytes data = build(programData());
  void* value = nullptr;
  unsigned length = 0;
  // A null data pointer.
  EXPECT_FALSE(VerQueryValueA(nullptr, "\\", &value, &length));
  EXPECT_FALSE(VerQueryValueA(data.data(), nullptr, &value, &length));
  EXPECT_FALSE(VerQueryValueA(data.data(), "\\", nullptr, &length));
  EXPECT_FALSE(VerQueryValueA(data.data(), "\\", &value, nullptr));
}

// ---------------------------------------------------------------------------------------------
// Malformed version data

const char* const kQueriedPaths[] = {"\\", "\\VarFileInfo\\Translation",
                                     "\\StringFileInfo\\040C04E4\\FileDescription",
                                     "\\StringFileInfo\\040C04E4\\Comments"};

// queryVersionBlock is given the buffer's true size. Every prefix of the whole block, from 0 bytes
// to one byte short, must give nothing for each queried path.
TEST(MalformedVersionData, BufferCutShortOfItsLengthGivesNothing) {
  const Bytes whole = build(programData());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // A heap block of exactly `size` bytes, so that a read past it is caught by the sanitizer.
    const auto cut = std::make_unique<std::uint8_t[]>(size + (size == 0));
    std::memcpy(cut.get(), whole.data(), size);
    for (const char* path : kQueriedPaths) {
      void* value = nullptr;
      unsigned length = 0;
      EXPECT_FALSE(queryVersionBlock(cut.get(), size, path, &value, &length))
          << path << " in the first " << size << " bytes";
    }
  }
}

// Each prefix of the block is stored as the whole version section, so the section is exactly as
// long as the cut.
TEST(MalformedVersionData, DataCutAtAnyOffsetGivesNoValue) {
  const Bytes whole = build(programData());
  TempDir dir;
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // Cut data in a section of its own size, once with its stated length (no data at all)
    // and once with the outermost length shortened to match (children cut off).
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    for (const bool shortened : {false, true}) {
      // put16 needs two bytes, so cuts of 0 and 1 byte are tried unchanged in both passes.
      // Otherwise wLength becomes the cut size, leaving the outer block consistent but its
      // children cut off.
      if (shortened && size >= 2) put16(cut, 0, size);
      const std::string path = dir.write("cut", elfWithVersionData(cut).bytes);
      if (!shortened) {
        // Only the unshortened pass checks the size. There, the stated length exceeds the section,
        // so no size must be reported.
        EXPECT_EQ(GetFileVersionInfoSizeA(path.c_str(), nullptr), 0u) << "cut at " << size;
      }
      EXPECT_EQ(readWith(path, 5), std::nullopt)
          << "cut at " << size << (shortened ? ", length shortened" : "");
    }
  }
}

// Each case breaks one thing in a fresh copy of programData. Index 5, FileDescription, must then
// give no value, even when the break lies in a block before or beside it.
TEST(MalformedVersionData, BrokenBlocksGiveNoValue) {
  struct Case {
    const char* name;
    std::function<void(Node&)> corrupt;
  };
  // The CompanyName text comes before FileDescription. Its header, 11-character key and zero take
  // 16 bytes and its value 16 more, so length 8 is shorter than its key and 20 shorter than its
  // value. Lengths 0 and 3 are shorter than the 4-byte header.
  const Case cases[] = {
      {"outermost block longer than its section", [](Node& d) { d.length = 0xFFFF; }},
      {"outermost block shorter than its header", [](Node& d) { d.length = 3; }},
      {"outermost block not keyed VS_VERSION_INFO", [](Node& d) { d.key = "VS_VERSION"; }},
      {"outermost key without its zero",
       [](Node& d) {
         d.keyTerminated = false;
         d.value.clear();
         d.children.clear();
       }},
      {"StringFileInfo longer than its parent",
       [](Node& d) { child(d, "StringFileInfo").length = 0x1000; }},
      {"table longer than StringFileInfo",
       [](Node& d) { child(child(d, "StringFileInfo"), "040C04E4").length = 0x200; }},
      {"text longer than its table",
       [](Node& d) { programText(d, "FileDescription").length = 0x180; }},
      {"text before the key of length 0",
       [](Node& d) { programText(d, "CompanyName").length = 0; }},
      {"text before the key of length 2",
       [](Node& d) { programText(d, "CompanyName").length = 2; }},
      {"valueless block of length 0 before the table",
       [](Node& d) {
         Node empty("040904B0");
         empty.length = 0;
         auto& tables = child(d, "StringFileInfo").children;
         tables.insert(tables.begin(), empty);
       }},
      {"valueless block of length 3 before the table",
       [](Node& d) {
         Node empty("040904B0");
         empty.length = 3;
         auto& tables = child(d, "StringFileInfo").children;
         tables.insert(tables.begin(), empty);
       }},
      {"text before the key shorter than its key",
       [](Node& d) { programText(d, "CompanyName").length = 8; }},
      {"text before the key shorter than its value",
       [](Node& d) { programText(d, "CompanyName").length = 20; }},
      {"value longer than its block",
       [](Node& d) { programText(d, "FileDescription").valueLength = 0x40; }},
      {"key without its zero",
       [](Node& d) {
         Node& n = programText(d, "FileDescription");
         n.keyTerminated = false;
         n.value = {'c', 'a', 'l', 'c', 'u', 'l'};  // no zero anywhere up to the block's end
       }},
      {"VarFileInfo longer than its parent",
       [](Node& d) { child(d, "VarFileInfo").length = 0x100; }},
      {"Translation longer than VarFileInfo",
       [](Node& d) { child(child(d, "VarFileInfo"), "Translation").length = 0x40; }},
      {"translation list longer than its block",
       [](Node& d) { child(child(d, "VarFileInfo"), "Translation").valueLength = 0x20; }},
      {"last key, at the end of the data, without its zero",
       [](Node& d) {
         Node& list = child(d, "VarFileInfo");
         list.children.clear();
         list.keyTerminated = false;
       }},
  };
  TempDir dir;
  {
    // The intact data must read "calcul" first, so that each no-value result below is due to its
    // corruption.
    Node intact = programData();
    const std::string path = dir.write("intact", elfWithVersionData(build(intact)).bytes);
    ASSERT_EQ(readWith(path, 5), Text("calcul")) << "the intact data must be readable";
  }
  for (const Case& c : cases) {
    // A fresh copy per case, so corruptions never accumulate.
    Node data = programData();
    c.corrupt(data);
    const std::string path = dir.write("broken", elfWithVersionData(build(data)).bytes);
    EXPECT_EQ(readWith(path, 5), std::nullopt) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Finding the data in the file

TEST(VersionFile, SectionLayoutsThatHoldTheData) {
  // Each layout must report the data's own size, not the section's: the padded section is 12 bytes
  // larger yet must report data.size(). The last two cases use the ELF extended numbering, where
  // e_shnum 0 puts the real count in section 0's sh_size, and e_shstrndx 0xFFFF puts the real
  // index in its sh_link.
  const Bytes data = build(programData());
  struct Case {
    const char* name;
    std::function<ElfFile()> make;
  };
  const Case cases[] = {
      {"after other sections", [&] { return elfWithVersionData(data); }},
      {"first section",
       [&] {
         return elf({{kVersionSectionName, data}});
       }},
      {"after a section whose name starts the same",
       [&] {
         return elf({{".k306.version.old", Bytes(8, 0)},
                     {".k306", Bytes(8, 0)},
                     {kVersionSectionName, data}});
       }},
      {"after a section that takes no room in the file",
       [&] {
         // Type 8 is a section that takes no room in the file. It is given no data, so its offset
         // only marks a position.
         return elf({ElfSection{".bss", Bytes{}, 8}, {kVersionSectionName, data}});
       }},
      {"section padded past the data",
       [&] {
         Bytes padded = data;
         padded.resize(padded.size() + 12, 0);
         return elf({{kVersionSectionName, padded}});
       }},
      {"section count kept in section 0",
       [&] {
         ElfFile f = elfWithVersionData(data);
         // headerAt.size() is the real section count, null section and name table included.
         put64(f.bytes, f.field(0, kSize), f.headerAt.size());
         put16(f.bytes, kCount, 0);
         return f;
       }},
      {"name table index kept in section 0",
       [&] {
         ElfFile f = elfWithVersionData(data);
         put32(f.bytes, f.field(0, kLink), f.namesIndex);
         put16(f.bytes, kNamesIndex, 0xFFFF);
         return f;
       }},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.write("layout", c.make().bytes);
    // GetFileVersionInfoSizeA is called without a handle pointer here, and the layout tests expect
    // it to work without one.
    EXPECT_EQ(GetFileVersionInfoSizeA(path.c_str(), nullptr), data.size()) << c.name;
    EXPECT_EQ(readWith(path, 10), Text("Atelier Ohmique")) << c.name;
  }
}

TEST(VersionFile, BrokenFilesGiveNoValue) {
  const Bytes data = build(programData());
  // All 64 bits set. Adding it or values close to it to an offset wraps around, which the wrapping
  // cases rely on.
  const std::uint64_t huge = ~std::uint64_t{0};
  struct Case {
    const char* name;
    std::function<void(ElfFile&)> corrupt;
  };
  // Cases cover the ELF header, the section table, extended numbering, the name table, and the
  // version section's name, type, offset and size. Each keeps the file's length and changes only
  // the fields named.
  const Case cases[] = {
      {"not the ELF magic", [](ElfFile& f) { f.bytes[1] = 'X'; }},
      {"32-bit class", [](ElfFile& f) { f.bytes[4] = 1; }},
      {"big-endian data", [](ElfFile& f) { f.bytes[5] = 2; }},
      {"no section table", [](ElfFile& f) { put64(f.bytes, kTableOffset, 0); }},
      {"section table at the end of the file",
       [](ElfFile& f) { put64(f.bytes, kTableOffset, f.bytes.size()); }},
      {"section table past the end", [&](ElfFile& f) { put64(f.bytes, kTableOffset, huge - 8); }},
      {"section table running past the end",
       [](ElfFile& f) { put64(f.bytes, kTableOffset, f.bytes.size() - 64); }},
      {"section headers too small", [](ElfFile& f) { put16(f.bytes, kEntrySize, 32); }},
      {"more sections than the file holds", [](ElfFile& f) { put16(f.bytes, kCount, 0xFFFE); }},
      {"section count in section 0 too large",
       [&](ElfFile& f) {
         // With e_shnum 0, the count is taken from section 0's sh_size, here all ones.
         put16(f.bytes, kCount, 0);
         put64(f.bytes, f.field(0, kSize), huge);
       }},
      {"section count in section 0 is 0", [](ElfFile& f) { put16(f.bytes, kCount, 0); }},
      {"name table index out of range",
       [](ElfFile& f) { put16(f.bytes, kNamesIndex, f.headerAt.size()); }},
      {"name table index in section 0 out of range",
       [](ElfFile& f) {
         put16(f.bytes, kNamesIndex, 0xFFFF);
         put32(f.bytes, f.field(0, kLink), 99);
       }},
      {"name table past the end",
       [&](ElfFile& f) { put64(f.bytes, f.field(f.namesIndex, kOffset), huge - 4); }},
      {"name table running past the end",
       [](ElfFile& f) { put64(f.bytes, f.field(f.namesIndex, kSize), f.bytes.size()); }},
      {"section name past the name table",
       [](ElfFile& f) { put32(f.bytes, f.field(kVersionSection, kName), 0xFFFFFFFF); }},
      {"section name cut before its zero",
       [](ElfFile& f) {
         const std::uint64_t nameAt = get(f.bytes, f.field(kVersionSection, kName), 4);
         // The name table now ends right after the last character of the version section's name,
         // excluding its zero.
         put64(f.bytes, f.field(f.namesIndex, kSize), nameAt + std::strlen(kVersionSectionName));
       }},
      {"section under another name",
       [](ElfFile& f) {
         // The version section's name is found from the name table's offset plus the section's
         // sh_name, and one of its bytes is changed in place.
         const std::uint64_t namesAt = get(f.bytes, f.field(f.namesIndex, kOffset), 8);
         const std::uint64_t nameAt = get(f.bytes, f.field(kVersionSection, kName), 4);
         f.bytes.at(namesAt + nameAt + 5) = 'V';  // ".k306Version"
       }},
      {"section takes no room in the file",
       [](ElfFile& f) { put32(f.bytes, f.field(kVersionSection, kType), 8); }},
      {"section past the end",
       [](ElfFile& f) { put64(f.bytes, f.field(kVersionSection, kOffset), f.bytes.size()); }},
      {"section offset wrapping around",
       [&](ElfFile& f) { put64(f.bytes, f.field(kVersionSection, kOffset), huge - 1); }},
      {"section running past the end",
       [](ElfFile& f) { put64(f.bytes, f.field(kVersionSection, kSize), f.bytes.size()); }},
      {"section size wrapping around",
       [&](ElfFile& f) { put64(f.bytes, f.field(kVersionSection, kSize), huge); }},
      {"section shorter than a block header",
       [](ElfFile& f) { put64(f.bytes, f.field(kVersionSection, kSize), 3); }},
      {"section shorter than the data",
       [&](ElfFile& f) { put64(f.bytes, f.field(kVersionSection, kSize), data.size() - 1); }},
  };
  TempDir dir;
  {
    // The intact file must read "calcul", so each failure below is due to its corruption.
    const std::string path = dir.write("intact", elfWithVersionData(data).bytes);
    ASSERT_EQ(readWith(path, 5), Text("calcul")) << "the intact file must be readable";
  }
  for (const Case& c : cases) {
    ElfFile f = elfWithVersionData(data);
    c.corrupt(f);
    const std::string path = dir.write("broken", f.bytes);
    EXPECT_EQ(GetFileVersionInfoSizeA(path.c_str(), nullptr), 0u) << c.name;
    // The buffer is filled with 0xAA so any write by a failing call shows when it is compared
    // afterwards.
    Bytes buffer(0x10000, 0xAA);
    EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, static_cast<std::uint32_t>(buffer.size()),
                                     buffer.data()))
        << c.name;
    // A refused file must leave the caller's buffer untouched.
    EXPECT_EQ(buffer, Bytes(0x10000, 0xAA)) << c.name << ": the buffer was written";
    EXPECT_EQ(readWith(path, 5), std::nullopt) << c.name;
  }
}

TEST(VersionFile, FileCutAtAnyOffsetGivesNoValue) {
  // The whole ELF file, cut below from one byte short down to empty.
  const Bytes whole = elfWithVersionData(build(programData())).bytes;
  TempDir dir;
  const std::string path = dir.write("cut", whole);
  // size-- > 0 visits whole.size() - 1 down to 0. The same file is shortened in place each step
  // instead of a new file being written per size.
  for (std::size_t size = whole.size(); size-- > 0;) {
    fs::resize_file(path, size);
    EXPECT_EQ(GetFileVersionInfoSizeA(path.c_str(), nullptr), 0u) << "cut at " << size;
    EXPECT_EQ(readWith(path, 4), std::nullopt) << "cut at " << size;
  }
}

TEST(VersionFile, PathsWithoutVersionData) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string path;
  };
  // Cases: not ELF, empty, magic only, ELF without the version section, a missing path, the
  // directory itself, and an empty path.
  const Case cases[] = {
      {"text file", dir.write("notes.txt", std::string("K306 calcul version 1.1.1.0\n"))},
      {"empty file", dir.write("empty", Bytes{})},
      {"ELF magic only", dir.write("magic", Bytes{0x7F, 'E', 'L', 'F', 2, 1, 1})},
      {"ELF file without version section",
       dir.write("plain", elf({{".text", Bytes(32, 0x90)}}).bytes)},
      {"missing file", dir.path("absent")},
      {"directory", dir.path("")},
      {"empty path", ""},
  };
  for (const Case& c : cases) {
    // Preset to 5, so the expected 0 proves the handle is written even when no data is found.
    std::uint32_t handle = 5;
    EXPECT_EQ(GetFileVersionInfoSizeA(c.path.c_str(), &handle), 0u) << c.name;
    EXPECT_EQ(handle, 0u) << c.name;
    Bytes buffer(64);
    EXPECT_FALSE(GetFileVersionInfoA(c.path.c_str(), 0, 64, buffer.data())) << c.name;
    EXPECT_EQ(readWith(c.path, 5), std::nullopt) << c.name;
  }
  // A null path must also give size 0.
  EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, nullptr), 0u);
}

TEST(VersionFile, BufferSmallerThanTheDataIsRefused) {
  const Bytes data = build(programData());
  TempDir dir;
  const std::string path = dir.write("program", elfWithVersionData(data).bytes);
  const auto size = static_cast<std::uint32_t>(data.size());

  // One byte too small: the call must fail and leave every byte of the buffer as it was.
  Bytes small(size - 1, 0xAA);
  EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size - 1, small.data()));
  EXPECT_EQ(small, Bytes(size - 1, 0xAA));
  // A sufficient size with a null buffer is refused too.
  EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size, nullptr));

  Bytes larger(size + 8, 0xAA);
  // Extra room is allowed: the data fills the front and the 8 spare bytes keep their 0xAA.
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size + 8, larger.data()));
  EXPECT_EQ(Bytes(larger.begin(), larger.begin() + size), data);
  EXPECT_EQ(Bytes(larger.begin() + size, larger.end()), Bytes(8, 0xAA));
}

// ---------------------------------------------------------------------------------------------
// The generator of the version data

struct GeneratorRun {
  // -1 unless the generator exited normally with an exit status.
  int status = -1;
  std::string errors;
  // Empty when the generator left no output file, which the refusal tests check.
  std::optional<Bytes> output;
};

// Runs the generator on `description`; `mode` is --raw (the bare data) or --rc (the resource
// script).
GeneratorRun generate(TempDir& dir, const std::string& description,
                      const std::string& mode = "--raw") {
  // Input, output and error files all get fresh names. The output is never created beforehand, so
  // its existence afterwards means the generator wrote it.
  const std::string input = dir.write("version.desc", description);
  const std::string output = dir.fresh("version.out");
  const std::string errors = dir.fresh("errors.txt");
  // Each path is single-quoted for the shell, and the generator's standard error goes to the error
  // file for the failure messages.
  const std::string command = std::string("'") + K306_VERSIONGEN_PATH + "' " + mode + " '" + input +
                              "' '" + output + "' 2>'" + errors + "'";
  GeneratorRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const Bytes e = readFile(errors);
  run.errors.assign(e.begin(), e.end());
  if (fs::exists(output)) run.output = readFile(output);
  return run;
}

TEST(VersionGenerator, TheProgramsDescriptionGivesTheDeclaredBlock) {
  TempDir dir;
  // The description file the build uses for the program itself must produce exactly the expected
  // block.
  const Bytes text = readFile(K306_VERSION_DESCRIPTION_PATH);
  const GeneratorRun run = generate(dir, std::string(text.begin(), text.end()));
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.output.has_value());
  EXPECT_EQ(*run.output, build(programData()));
}

TEST(VersionGenerator, Descriptions) {
  // Only the first two words of the 52-byte fixed part are set, all others 0. There is no
  // VarFileInfo child because the description gives no translation.
  Node noFixed{"VS_VERSION_INFO", Bytes(52, 0), {}};
  put32(noFixed.value, 0, 0xFEEF04BD);
  put32(noFixed.value, 4, 0x00010000);
  noFixed.children = {stringFileInfo({table("040904B0", {text("FileDescription", "x")})})};

  Node twoOfEach =
      root({stringFileInfo(
                {table("040C04E4", {text("FileDescription", "calcul"), text("Comments", "a # b")}),
                 table("040904B0", {text("FileDescription", "second")})}),
            varFileInfo(entries({{0x040C, 0x04E4}, {0x0409, 0x04B0}}))});
  Node versionsAndDate = root({});
  put32(versionsAndDate.value, 8, 0x00020003);
  put32(versionsAndDate.value, 12, 0xFFFF0000);
  put32(versionsAndDate.value, 16, 0x00000000);
  put32(versionsAndDate.value, 20, 0x00000007);
  put32(versionsAndDate.value, 44, 0x00000001);
  put32(versionsAndDate.value, 48, 0x00000002);

  // The description lines that yield programFixedPart.
  const std::string fixedPart =
      "fixed.file_version = " + kVersion + "\nfixed.product_version = " + kVersion +
      "\nfixed.flags_mask = 0x3F\n"
      "fixed.flags = 0\nfixed.os = 4\nfixed.type = 1\nfixed.subtype = 0\nfixed.date = 0\n";
  struct Case {
    const char* name;
    std::string description;
    Node expected;
  };
  // In the first case, 1036 1252 are the decimal forms of 0x040C 0x04E4, and 63 is 0x3F. Flags,
  // subtype and date are left out and still must come out 0, matching the program's data.
  const Case cases[] = {
      {"comments, blank lines, spaces and CRLF ends",
       "# heading\r\n\r\n  fixed.file_version=" + kVersion +
           "   # trailing\r\nfixed.product_version = " + kVersion +
           "\r\n"
           "fixed.flags_mask = 63\r\nfixed.os = 0x4\r\nfixed.type = 1\r\n\ttranslation = 1036 "
           "1252\r\n"
           "table = 040C04E4\r\n" +
           std::string(
               "string.CompanyName = \"Atelier Ohmique\"\r\nstring.FileDescription = \"calcul\"\r\n"
               "string.FileVersion = \"" +
               kVersion +
               "\"\r\nstring.InternalName = \"\"\r\n"
               "string.LegalCopyright = \"\"\r\nstring.LegalTrademarks = \"\"\r\n"
               "string.OriginalFilename = \"\"\r\nstring.ProductName = \"\"\r\n"
               "string.ProductVersion = \"1.0.0.0\"\r\nstring.Comments = \"\"\r\n"),
       programData()},
      {"two tables and two translations, '#' inside a text",
       fixedPart +
           "translation = 0x040C 0x04E4\ntranslation = 0x0409 0x04B0\ntable = 040C04E4\n"
           "string.FileDescription = \"calcul\"\nstring.Comments = \"a # b\"\ntable = 040904B0\n"
           "string.FileDescription = \"second\"\n",
       twoOfEach},
      {"table without texts", fixedPart + "translation = 0x040C 0x04E4\ntable = 040C04E4\n",
       root({stringFileInfo({table("040C04E4", {})}), varFileInfo(entries({{0x040C, 0x04E4}}))})},
      {"fields not given are 0, no translation list",
       "table = 040904B0\nstring.FileDescription = \"x\"\n", noFixed},
      {"version numbers and date",
       "fixed.file_version = 2.3.65535.0\nfixed.product_version = 0.0.0.7\n"
       "fixed.flags_mask = 0x3F\nfixed.os = 4\nfixed.type = 1\nfixed.date = 0x100000002\n",
       versionsAndDate},
  };
  // Every case must exit with 0 and write bytes equal to the expected tree's build.
  TempDir dir;
  for (const Case& c : cases) {
    const GeneratorRun run = generate(dir, c.description);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.errors;
    ASSERT_TRUE(run.output.has_value()) << c.name;
    EXPECT_EQ(*run.output, build(c.expected)) << c.name;
  }
}

TEST(VersionGenerator, FaultyDescriptionsAreRefusedWithTheirLine) {
  struct Case {
    const char* name;
    std::string description;
    int line;
  };
  const Case cases[] = {
      {"unknown key", "fixed.file_version = 1.1.1.0\nfixed.colour = 3\n", 2},
      {"no '='", "# version\ntranslation 0x040C 0x04E4\n", 2},
      {"text before any table", "string.CompanyName = \"Atelier Ohmique\"\n", 1},
      {"text without quotes", "table = 040C04E4\nstring.CompanyName = Atelier Ohmique\n", 2},
      {"text with a non-ASCII character",
       "table = 040C04E4\nstring.CompanyName = \"Ohm\xC3\xA9\"\n", 2},
      {"text with an inner quote", "table = 040C04E4\nstring.CompanyName = \"a\"b\"\n", 2},
      {"key name with a space", "table = 040C04E4\nstring.Company Name = \"x\"\n", 2},
      {"same key twice in a table",
       "table = 040C04E4\nstring.Comments = \"a\"\nstring.Comments = \"b\"\n", 3},
      {"fixed field given twice", "fixed.os = 4\n\nfixed.os = 4\n", 3},
      {"version of three numbers", "fixed.file_version = 1.1.1\n", 1},
      {"version of five numbers", "fixed.file_version = 1.1.1.0.0\n", 1},
      {"version number above 65535", "fixed.product_version = 1.65536.1.0\n", 1},
      {"empty version number", "fixed.file_version = 1..1.0\n", 1},
      {"number with garbage", "fixed.flags = 0x3G\n", 1},
      {"bare 0x", "fixed.flags = 0x\n", 1},
      {"negative number", "fixed.type = -1\n", 1},
      {"number above 32 bits", "fixed.os = 0x100000000\n", 1},
      {"translation of one number", "translation = 0x040C\n", 1},
      {"translation of three numbers", "translation = 0x040C 0x04E4 0\n", 1},
      {"language above 16 bits", "translation = 0x1040C 0x04E4\n", 1},
      {"table name of 7 digits", "table = 040C04E\n", 1},
      {"table name not hexadecimal", "table = 040C04EZ\n", 1},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const GeneratorRun run = generate(dir, c.description);
    // A refused description must exit with 1, write no output, and report "line N:" with its line.
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_FALSE(run.output.has_value()) << c.name << ": an output was written";
    EXPECT_NE(run.errors.find("line " + std::to_string(c.line) + ":"), std::string::npos)
        << c.name << ": " << run.errors;
  }
}

// The resource script windres and rc read: the same values as the data, a backslash doubled in a
// text (it is the script's escape character), each text ended by an explicit zero.
TEST(VersionGenerator, ResourceScriptOfADescription) {
  // The description holds the text C:\calcul # 2 with a single backslash. The script must show it
  // doubled, and the '#' inside quotes must stay part of the text.
  TempDir dir;
  const GeneratorRun run = generate(
      dir,
      "fixed.file_version = 1.2.3.4\nfixed.product_version = 65535.0.0.7\nfixed.flags_mask = 0x3F\n"
      "fixed.os = 4\nfixed.type = 1\ntranslation = 0x040C 0x04E4\ntranslation = 0x0409 0x04B0\n"
      "table = 040C04E4\nstring.CompanyName = \"Atelier Ohmique\"\n"
      "string.Comments = \"C:\\calcul # 2\"\nstring.InternalName = \"\"\n",
      "--rc");
  // Versions appear as decimal numbers separated by commas, flags and translation values as
  // hexadecimal without leading zeros. The expected script has no date line.
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.output.has_value());
  const std::string script(run.output->begin(), run.output->end());
  const std::string expected =
      "1 VERSIONINFO\n"
      "FILEVERSION 1,2,3,4\n"
      "PRODUCTVERSION 65535,0,0,7\n"
      "FILEFLAGSMASK 0x3F\n"
      "FILEFLAGS 0x0\n"
      "FILEOS 0x4\n"
      "FILETYPE 0x1\n"
      "FILESUBTYPE 0x0\n"
      "BEGIN\n"
      "  BLOCK \"StringFileInfo\"\n"
      "  BEGIN\n"
      "    BLOCK \"040C04E4\"\n"
      "    BEGIN\n"
      "      VALUE \"CompanyName\", \"Atelier Ohmique\\0\"\n"
      "      VALUE \"Comments\", \"C:\\\\calcul # 2\\0\"\n"
      "      VALUE \"InternalName\", \"\\0\"\n"
      "    END\n"
      "  END\n"
      "  BLOCK \"VarFileInfo\"\n"
      "  BEGIN\n"
      "    VALUE \"Translation\", 0x40C, 0x4E4, 0x409, 0x4B0\n"
      "  END\n"
      "END\n";
  // The script starts with comment lines saying where it comes from.
  const std::size_t body = script.find("1 VERSIONINFO");
  // ASSERT stops the test before substr if the script lacks the VERSIONINFO statement.
  ASSERT_NE(body, std::string::npos) << script;
  EXPECT_EQ(script.substr(body), expected);
}

TEST(VersionGenerator, ResourceScriptRefusesAFileDate) {
  TempDir dir;
  // The resource script form has no date line, so a nonzero fixed.date must be refused, naming the
  // key.
  const GeneratorRun run = generate(dir, "fixed.date = 1\n", "--rc");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.output.has_value());
  EXPECT_NE(run.errors.find("fixed.date"), std::string::npos) << run.errors;
}

TEST(VersionGenerator, MissingDescriptionIsRefused) {
  TempDir dir;
  const std::string output = dir.path("version.bin");
  // A description path that does not exist; standard error is discarded because only the status
  // and the output matter.
  const std::string command = std::string("'") + K306_VERSIONGEN_PATH + "' --raw '" +
                              dir.path("absent.desc") + "' '" + output + "' 2>/dev/null";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
  // No output file may be created when the input cannot be read.
  EXPECT_FALSE(fs::exists(output));
}

}  // namespace
