; The Windows installer: installs the game's folder for the current user only, without asking
; for administrator rights, into their own programs folder, with a Start-menu entry and an
; uninstaller that removes exactly what was installed. scripts/windows.sh defines VERSION, FOLDER
; (the game's folder to install), FILES and REMOVALS (the files of that folder, as File and
; Delete lines) and OUTFILE.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

Name "Pavolta"
Caption "Pavolta ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Pavolta"
Icon "${FOLDER}/pavolta.ico"
UninstallIcon "${FOLDER}/pavolta.ico"
BrandingText "Pavolta ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pavolta"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\French.nlf"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Pavolta.lnk" "$INSTDIR\pavolta.exe" "" "$INSTDIR\pavolta.ico" 0
  ; Listed in the system's installed programs, for this user alone.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Pavolta"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Pavolta"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pavolta.ico"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: a folder the player chose that held other files keeps
; them, and the settings and levels in the player's application data folder stay.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Pavolta.lnk"
  !include "${REMOVALS}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The programs folder the installer may have made for it, when nothing else is in it.
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
