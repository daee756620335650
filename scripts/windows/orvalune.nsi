; The Windows installer: the packaged files in Program Files, a Start menu entry, an uninstaller.
; Built by scripts/windows/package, which defines VERSION, PUBLISHER, STAGE, ICON and OUTFILE.
Unicode true
; 64-bit, as the program: Wine without its 32-bit half can run it too.
Target amd64-unicode
!include "MUI2.nsh"

Name "Orvalune ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Orvalune"
InstallDirRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalune" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Section "Orvalune"
  ; Installed in Program Files for everyone, so the Start menu entry is everyone's too.
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Désinstaller.exe"
  CreateShortcut "$SMPROGRAMS\Orvalune.lnk" "$INSTDIR\Orvalune.exe"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalune" "DisplayName" "Orvalune"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalune" "DisplayVersion" "${VERSION}"
  ; Who made it, as the credits and the version record's legal notice name them.
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalune" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalune" "DisplayIcon" "$INSTDIR\Orvalune.exe"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalune" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalune" "UninstallString" '"$INSTDIR\Désinstaller.exe"'
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalune" "NoModify" 1
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalune" "NoRepair" 1
SectionEnd

; The user's setting (HKCU\Software\Orvalune) stays: a later installation finds it again.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Orvalune.lnk"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalune"
SectionEnd
