# The Windows packages, made by `cpack` in the cross build (scripts/package windows):
# pombrix-<version>-win64.zip, to run from any folder, and pombrix-<version>-win64-setup.exe,
# an NSIS installer for all users of the machine.

install(TARGETS pombrix RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/data/README-windows.txt DESTINATION . RENAME README.txt)

set(CPACK_GENERATOR ZIP NSIS)
# The NSIS snippets below reach the script as written, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME pombrix)
set(CPACK_PACKAGE_VENDOR Pombrix)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pombrix: the size of a WAV recording's sample data")
# The zip's name; the installer's is set per generator (WindowsPackageNames.cmake).
set(CPACK_PACKAGE_FILE_NAME pombrix-${PROJECT_VERSION}-win64)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/WindowsPackageNames.cmake)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# For all users, in the 64-bit Program Files.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pombrix)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Pombrix)
set(CPACK_NSIS_PACKAGE_NAME Pombrix)
set(CPACK_NSIS_DISPLAY_NAME Pombrix)
set(CPACK_NSIS_INSTALLED_ICON_NAME pombrix.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/resources/pombrix-app.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/resources/pombrix-app.ico)
set(CPACK_NSIS_URL_INFO_ABOUT https://pombrix.org/)
set(CPACK_NSIS_CONTACT "${POMBRIX_MAINTAINER}")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# An older version goes first, without asking when silent.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The shortcut in the Start menu's Pombrix folder, beside the template's Uninstall shortcut;
# removed from wherever the menu folder was.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    [[CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Pombrix.lnk" "$INSTDIR\pombrix.exe"]])
set(CPACK_NSIS_DELETE_ICONS_EXTRA [[Delete "$SMPROGRAMS\$MUI_TEMP\Pombrix.lnk"]])
# Add/Remove Programs shows the size from EstimatedSize (KiB), which the template omits.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [[
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@" \
      "EstimatedSize" "$0"]])
string(CONFIGURE "${CPACK_NSIS_EXTRA_INSTALL_COMMANDS}" CPACK_NSIS_EXTRA_INSTALL_COMMANDS @ONLY)
# A 64-bit installer: a 32-bit one would write to the 32-bit views of Program Files and the
# registry, and 64-bit-only Wine runs it without installing anything. `Target` must reach the
# script itself; makensis's command line does not take it from CPack.
string(CONFIGURE [[
  Target amd64-unicode
  !include FileFunc.nsh

; The template removes Software\<vendor>\<key> and leaves Software\<vendor> behind, empty.
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@"
FunctionEnd]] CPACK_NSIS_DEFINES @ONLY)
include(CPack)
