// The hook library's shared section as a process that has the library loaded sees
// it: five 32-bit values, the notify window, the shell, call-window and
// get-message hooks, and the module handle.
#pragma once

#include <windows.h>

#include <cstring>

namespace qs_helpers {

constexpr char kMenuHookSectionName[] = ".SHARDAT";  // eight characters: no terminator in the header
constexpr int kMenuHookSharedValues = 5;

// The section's header in the loaded image, or nullptr.
inline const IMAGE_SECTION_HEADER* MenuHookSectionHeader(HMODULE library) {
  if (!library) return nullptr;
  const BYTE* base = reinterpret_cast<const BYTE*>(library);
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
  const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    if (std::memcmp(section->Name, kMenuHookSectionName, IMAGE_SIZEOF_SHORT_NAME) == 0) return section;
  }
  return nullptr;
}

// The five values, or nullptr when the library has no such section.
inline const volatile DWORD* MenuHookSharedValues(HMODULE library) {
  const IMAGE_SECTION_HEADER* section = MenuHookSectionHeader(library);
  if (!section || section->Misc.VirtualSize < kMenuHookSharedValues * sizeof(DWORD)) return nullptr;
  return reinterpret_cast<const volatile DWORD*>(reinterpret_cast<const BYTE*>(library) + section->VirtualAddress);
}

}  // namespace qs_helpers
