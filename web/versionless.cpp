// The version functions for the page: a page is no executable file and carries no version data,
// so every lookup finds none (the window's title then holds no version, and the page shows its
// own title).
#include "version/programpath.h"
#include "version/versioninfo.h"

std::string runningProgramPath() { return {}; }

VersionDword GetFileVersionInfoSizeA(const char*, VersionDword* handle) {
  if (handle != nullptr) *handle = 0;
  return 0;
}

bool GetFileVersionInfoA(const char*, VersionDword, VersionDword, void*) { return false; }

bool VerQueryValueA(const void*, const char*, void**, unsigned*) { return false; }
