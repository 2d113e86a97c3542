#pragma once

// What screen readers read beyond a control's text, given to the system's own accessible objects
// as annotations once the window shows: the COM they need costs start-up time (ole32 and
// oleacc are only loaded then).

#include "SysUtils.h"

#include <windows.h>

// The annotation service's class and interface, from their documentation: named here, since the
// library that defines them also defines what a program's own oleacc import does.
inline constexpr GUID AccPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
inline constexpr GUID AccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

// Annotates the window with a description, now or, before the windows show, once they do.
void AnnotateDescription(HWND window, const AnsiString& description);
// The windows show: what was waiting is annotated.
void AnnotateWaiting();
// The program ends: COM goes if it was started for this.
void EndAnnotations();
