// The version functions that read the version data a program carries in its own executable file:
// GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA.
//
// On Windows they are the system's own, from version.dll, and the data is the program's
// VERSIONINFO resource. Elsewhere they are ours, with the same contract, over an ELF64 file whose
// section ".k306.version" holds the version data in the 8-bit layout of blocks.h; k306-versiongen
// makes both the resource and the section from one description at build time.
//
// Callers use the names below as on Windows; the handle argument is a VersionDword (DWORD on
// Windows, a 32-bit word elsewhere), so that the same call compiles on both.
#pragma once

// Name of the section of an ELF executable that holds the version data.
inline constexpr char kVersionSectionName[] = ".k306.version";

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winver.h>

using VersionDword = DWORD;

#else

#include <cstdint>

using VersionDword = std::uint32_t;

// Size in bytes of the version data of the ELF64 file at `path`, 0 when there is none or when
// the file cannot be read or is malformed. `handle`, when given, is set to 0.
VersionDword GetFileVersionInfoSizeA(const char* path, VersionDword* handle);

// Copies the version data of the file at `path` into `data`, which holds `size` bytes. Fails
// when the file has no valid version data or when `size` is smaller than the data (a partial
// copy would leave blocks claiming bytes the buffer does not have). `handle` is ignored.
bool GetFileVersionInfoA(const char* path, VersionDword handle, VersionDword size, void* data);

// Finds the value of `subBlock` in version data filled by GetFileVersionInfoA: "\\" gives the
// fixed part, "\\VarFileInfo\\Translation" the translation list, "\\StringFileInfo\\040C04E4\\Key"
// a text. Keys match without regard to ASCII case. On success `*value` points at the value inside
// `block` and `*length` is its length in bytes. The extent of `block` is taken from its first
// 16-bit word, as the version functions do: the buffer must hold at least that many bytes.
bool VerQueryValueA(const void* block, const char* subBlock, void** value, unsigned* length);

#endif
