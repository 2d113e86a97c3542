#pragma once

// UTF-8 inside the program, UTF-16 at the Win32 boundary.

#include "SysUtils.h"

#include <string>

std::wstring Wide(const AnsiString& text);
AnsiString Narrow(const std::wstring& text);
