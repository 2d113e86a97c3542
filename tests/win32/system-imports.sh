#!/bin/sh
# A Windows program links its C++ runtime in: it imports only DLLs that Windows itself has,
# never the toolchain's (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll).
# Usage: system-imports.sh OBJDUMP PROGRAM.exe
set -eu
objdump=$1 program=$2
imports=$("$objdump" -p "$program" | sed -n 's/^\tDLL Name: //p')
echo "$program imports:" $imports
[ -n "$imports" ] || { echo "no imports read" >&2; exit 1; }
status=0
for dll in $imports; do
    # Extend the list with any other DLL of Windows' own the program comes to need.
    case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
        kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | msvcrt.dll | advapi32.dll | \
        shell32.dll | ole32.dll | uxtheme.dll | dwmapi.dll | shcore.dll | version.dll | \
        imm32.dll | comdlg32.dll | api-ms-win-*.dll) ;;
        *) echo "imports $dll, which Windows does not have" >&2; status=1 ;;
    esac
done
exit $status
