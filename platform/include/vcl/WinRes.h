// Modules and their resources.
#pragma once

#include "vcl/WinTypes.h"

VCL_BEGIN_API

// ---------------------------------------------------------------------------
// Modules and resources

// A resource name or type is either a string or a 16-bit id carried in the
// pointer value (MAKEINTRESOURCE); string names match ignoring case.
inline const char* MAKEINTRESOURCE(WORD id) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(id));
}
inline bool IS_INTRESOURCE(const char* p) { return reinterpret_cast<uintptr_t>(p) < 0x10000; }

inline const char* const RT_CURSOR = MAKEINTRESOURCE(1);
inline const char* const RT_BITMAP = MAKEINTRESOURCE(2);
inline const char* const RT_ICON = MAKEINTRESOURCE(3);
inline const char* const RT_MENU = MAKEINTRESOURCE(4);
inline const char* const RT_DIALOG = MAKEINTRESOURCE(5);
inline const char* const RT_STRING = MAKEINTRESOURCE(6);
inline const char* const RT_FONTDIR = MAKEINTRESOURCE(7);
inline const char* const RT_FONT = MAKEINTRESOURCE(8);
inline const char* const RT_ACCELERATOR = MAKEINTRESOURCE(9);
inline const char* const RT_RCDATA = MAKEINTRESOURCE(10);
inline const char* const RT_MESSAGETABLE = MAKEINTRESOURCE(11);
inline const char* const RT_GROUP_CURSOR = MAKEINTRESOURCE(12);
inline const char* const RT_GROUP_ICON = MAKEINTRESOURCE(14);
inline const char* const RT_VERSION = MAKEINTRESOURCE(16);

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

// The resource of that name and type in the module; 0 when there is none
// (or the module is unknown).
HRSRC FindResource(HMODULE module, const char* name, const char* type);
// The resource's data. It lives as long as the program (it is part of the
// module), so FreeResource has nothing to do and answers FALSE.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

VCL_END_API
