// The walk through the nested blocks of version data: a Windows version-information block
// (VS_VERSIONINFO) in the 8-bit layout, the one the ...A version functions read.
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
// Plain C++, the same on every system. Every function bound-checks all it reads: malformed or
// truncated data gives false, never a read outside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// A block's length is a 16-bit number, so no version data is longer than this.
inline constexpr std::size_t kVersionDataMaxSize = 0xFFFF;

// Whether the `size` bytes at `data` start with an outermost block keyed "VS_VERSION_INFO" that
// lies within them.
bool isVersionData(const std::uint8_t* data, std::size_t size);

// Finds the value of `subBlock` in version data whose outermost block lies within `size` bytes:
// "\\" gives the fixed part, "\\VarFileInfo\\Translation" the translation list,
// "\\StringFileInfo\\040C04E4\\Key" a text. Keys match without regard to ASCII case. On success
// `*value` points at the value inside `block` and `*length` is its length in bytes.
bool queryVersionBlock(const void* block, std::size_t size, const char* subBlock, void** value,
                       unsigned* length);
