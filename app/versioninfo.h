// Reading the version data that calcul K306 carries inside its own executable file.
//
// The data is a Windows version-information block (VS_VERSIONINFO) in the 8-bit layout, the one
// the ...A version functions read. It is produced at build time by k306-versiongen from
// resources/version/version.desc and linked into the executable as the contents of the ELF
// section ".k306.version"; the functions below find that section again from the file's path.
//
// Layout of one block (all numbers little-endian, offsets relative to the start of the data,
// which is the start of the outermost block):
//
//   offset 0   wLength       u16  bytes of the block: header, key, padding, value, children
//                                 (not counting padding after the block's last byte)
//   offset 2   wValueLength  u16  bytes of the value; a text value counts its terminating zero
//   offset 4   key           8-bit characters ended by one zero byte
//              padding       zero bytes up to the next multiple of 4
//              value         wValueLength bytes
//              padding       zero bytes up to the next multiple of 4
//              children      blocks, each starting on a multiple of 4, up to offset wLength
//
// There is no wType field (that field belongs to the 16-bit-character layout of the ...W
// functions). The outermost block is keyed "VS_VERSION_INFO"; its value is the 52-byte fixed
// part (VS_FIXEDFILEINFO) and its children are "StringFileInfo" (string tables keyed by
// language and code page in 8 hex digits, holding key/text blocks) and "VarFileInfo" (the
// block "Translation", whose value is a list of 4-byte language/code page entries).
//
// Every function bound-checks all it reads: malformed, truncated or missing data gives 0 or
// false, never a read outside the file or the buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// Name of the executable's section that holds the version data.
inline constexpr char kVersionSectionName[] = ".k306.version";

// A block's length is a 16-bit number, so no version data is longer than this.
inline constexpr std::size_t kVersionDataMaxSize = 0xFFFF;

// Size in bytes of the version data of the ELF64 file at `path`, 0 when there is none or when
// the file cannot be read or is malformed. `handle`, when given, is set to 0.
std::uint32_t GetFileVersionInfoSizeA(const char* path, std::uint32_t* handle);

// Copies the version data of the file at `path` into `data`, which holds `size` bytes. Fails
// when the file has no valid version data or when `size` is smaller than the data (a partial
// copy would leave blocks claiming bytes the buffer does not have). `handle` is ignored.
bool GetFileVersionInfoA(const char* path, std::uint32_t handle, std::uint32_t size, void* data);

// Finds the value of `subBlock` in version data filled by GetFileVersionInfoA: "\\" gives the
// fixed part, "\\VarFileInfo\\Translation" the translation list, "\\StringFileInfo\\040C04E4\\Key"
// a text. Keys match without regard to ASCII case. On success `*value` points at the value inside
// `block` and `*length` is its length in bytes. The extent of `block` is taken from its first
// 16-bit word, as the version functions do: the buffer must hold at least that many bytes.
bool VerQueryValueA(const void* block, const char* subBlock, void** value, unsigned* length);

// The same lookup on a buffer of known size: the outermost block must lie within `size` bytes.
bool queryVersionBlock(const void* block, std::size_t size, const char* subBlock, void** value,
                       unsigned* length);
