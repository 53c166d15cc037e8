// The hook library's shared section as a process that has the library loaded sees
// it (menuhook/MenuHook.h gives its layout).
#pragma once

#include <windows.h>

#include <cstring>

#include "menuhook/MenuHook.h"

namespace qs_helpers {

constexpr char kMenuHookSectionName[] = ".SHARDAT";  // eight characters: no terminator in the header
// The library of this process's own bitness.
#ifdef _WIN64
constexpr char kMenuHookLibrary[] = "QuintessadorMenu64.dll";
#else
constexpr char kMenuHookLibrary[] = "QuintessadorMenu.dll";
#endif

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

// The shared values, or nullptr when the library has no such section.
inline MenuHookShared* MenuHookSharedState(HMODULE library) {
  const IMAGE_SECTION_HEADER* section = MenuHookSectionHeader(library);
  if (!section || section->Misc.VirtualSize < sizeof(MenuHookShared)) return nullptr;
  return reinterpret_cast<MenuHookShared*>(reinterpret_cast<BYTE*>(library) + section->VirtualAddress);
}

// The first four values (notify window, its process, the two hooks) as numbers.
constexpr int kMenuHookSharedValues = 4;
inline DWORD MenuHookSharedValue(const MenuHookShared& shared, int index) {
  const uint32_t values[kMenuHookSharedValues] = {shared.notifyWindow, shared.notifyProcess, shared.cbtHook,
                                                  shared.shellHook};
  return index >= 0 && index < kMenuHookSharedValues ? values[index] : 0;
}

}  // namespace qs_helpers
