; SPDX-License-Identifier: MIT
; The Windows installer: per user, without administrator rights, into
; %LOCALAPPDATA%\Programs\Korvane, with a Start menu entry and an uninstaller in the system's
; list of apps. /S installs (and uninstalls) silently. Built by `make windows-installer`:
;   makensis -DVERSION=1.0.0 -DSOURCE=folder -DOUTFILE=KorvaneSetup-1.0.0.exe korvane.nsi
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvane"
!define SETTINGS_KEY "SOFTWARE\Orrinworks\Korvane"

; The player meets the game's name and version, not the installer tool's.
Name "Korvane" "Korvane ${VERSION}"
Caption "Korvane ${VERSION} Setup"
UninstallCaption "Korvane ${VERSION} Uninstall"
BrandingText "Korvane ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Korvane"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${SOURCE}\icons\korvane.ico"
UninstallIcon "${SOURCE}\icons\korvane.ico"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Korvane"
VIAddVersionKey "CompanyName" "Orrinworks"
VIAddVersionKey "FileDescription" "Korvane installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT License"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!define MUI_ICON "${SOURCE}\icons\korvane.ico"
!define MUI_UNICON "${SOURCE}\icons\korvane.ico"
; The game's own sky and icon on the welcome and finish pages.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SOURCE}\installer-welcome.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${SOURCE}\installer-welcome.bmp"
!define MUI_WELCOMEPAGE_TITLE "Korvane ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Noughts and crosses on a sunny sky, for two players or against the computer.$\r$\n$\r$\nThis installs Korvane for you alone; it needs no administrator rights.$\r$\n$\r$\nClick Next to continue."
!define MUI_FINISHPAGE_RUN "$INSTDIR\korvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Play Korvane now"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
FunctionEnd

; One Korvane a user: an earlier install in another folder is uninstalled first (silently,
; keeping the stored level), so that no uninstaller is left to remove the Start menu entry and
; the list entry that now belong to this one.
Function RemoveEarlierInstall
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $0 "" done
  StrCmp $0 "$INSTDIR" done
  IfFileExists "$0\uninstall.exe" 0 done
  ReadRegDWORD $2 HKCU "${UNINSTALL_KEY}" "MadeParentFolder"
  DetailPrint "Removing the earlier Korvane in $0"
  ExecWait '"$0\uninstall.exe" /S _?=$0' $1
  StrCmp $1 "0" removed
  MessageBox MB_OK|MB_ICONSTOP "Korvane is already installed in $0, and it could not be removed. Uninstall it from the list of apps, then run this installer again." /SD IDOK
  Quit
  removed:
  ; Run in place (_?=), the uninstaller cannot delete itself or its folder.
  Delete "$0\uninstall.exe"
  RMDir "$0"
  StrCmp $2 "1" 0 done
  ${GetParent} "$0" $1
  RMDir "$1"
  done:
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Korvane"
  Call RemoveEarlierInstall
  ; A parent folder that this installer makes (%LOCALAPPDATA%\Programs on a fresh account) goes
  ; with the uninstaller once it is empty.
  ${GetParent} "$INSTDIR" $2
  StrCpy $3 0
  IfFileExists "$2\*.*" +2 0
  StrCpy $3 1
  SetOutPath "$INSTDIR"
  File "${SOURCE}\korvane.exe"
  File "${SOURCE}\Data.pkg"
  File "${SOURCE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Korvane.lnk" "$INSTDIR\korvane.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Korvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Orrinworks"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvane.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "MadeParentFolder" $3
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Every file the installer put there, and nothing else; the stored level stays unless the
; player asks for it to go (a silent uninstall keeps it).
Section "Uninstall"
  Delete "$INSTDIR\korvane.exe"
  Delete "$INSTDIR\Data.pkg"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "MadeParentFolder"
  StrCmp $0 "1" 0 +3
  ${un.GetParent} "$INSTDIR" $0
  RMDir "$0"
  Delete "$SMPROGRAMS\Korvane.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  MessageBox MB_YESNO|MB_ICONQUESTION "Also forget the levels you have unlocked?" /SD IDNO IDNO keep
    DeleteRegValue HKCU "${SETTINGS_KEY}" "CurrentLevel"
    DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "SOFTWARE\Orrinworks"
  keep:
SectionEnd
