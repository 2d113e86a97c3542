#pragma once

// What screen readers read beyond a control's text, given to the system's own accessible objects
// as annotations once the window shows: the COM they need costs start-up time (ole32 and
// oleacc are only loaded then).

#include "SysUtils.h"

#include <windows.h>

// Annotates the window with a description, now or, before the windows show, once they do.
void AnnotateDescription(HWND window, const AnsiString& description);
// The windows show: what was waiting is annotated.
void AnnotateWaiting();
// The program ends: COM goes if it was started for this.
void EndAnnotations();
