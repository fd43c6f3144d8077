; Pensilo's Windows installer, for one user and without administrator
; rights: a child's own account can install it. make-installer.sh writes the
; file lists and passes VERSION, STAGE (the installed tree) and OUTFILE.
; /S installs and /S uninstalls silently, for schools.
; A 64-bit installer for a 64-bit program, which also runs where Windows
; (or Wine) has no 32-bit part.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

Name "Pensilo"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Pensilo"
InstallDirRegKey HKCU "Software\Pensilo" "InstallDir"
BrandingText "Pensilo ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pensilo"
; Offered under "Öppna med" for BMP files, never made their default program.
!define PROGID "Pensilo.Bild"

!define MUI_ICON "${STAGE}\pensilo.ico"
!define MUI_UNICON "${STAGE}\pensilo.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Pensilo.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Swedish"

Section "Pensilo"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\Avinstallera Pensilo.exe"

  CreateShortcut "$SMPROGRAMS\Pensilo.lnk" "$INSTDIR\Pensilo.exe" "" "$INSTDIR\Pensilo.exe" 0

  WriteRegStr HKCU "Software\Pensilo" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Pensilo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Pensilo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Pensilo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Avinstallera Pensilo.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Avinstallera Pensilo.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}

  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Bild"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\Pensilo.exe,0"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\Pensilo.exe" "%1"'
  WriteRegNone HKCU "Software\Classes\.bmp\OpenWithProgids" "${PROGID}"
  WriteRegStr HKCU "Software\Classes\Applications\Pensilo.exe" "FriendlyAppName" "Pensilo"
  WriteRegStr HKCU "Software\Classes\Applications\Pensilo.exe\SupportedTypes" ".bmp" ""
  WriteRegStr HKCU "Software\Classes\Applications\Pensilo.exe\shell\open\command" "" '"$INSTDIR\Pensilo.exe" "%1"'
  ; Explorer reads the file associations again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !include "${UNFILES}"
  Delete "$INSTDIR\Avinstallera Pensilo.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Pensilo.lnk"

  ; The scratch picture the shape tools keep; the folders stay while they
  ; hold recovery copies, which are the child's unsaved pictures.
  Delete "$LOCALAPPDATA\Pensilo\temp.bmp"
  RMDir "$LOCALAPPDATA\Pensilo\recovery"
  RMDir "$LOCALAPPDATA\Pensilo"

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Pensilo"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegValue HKCU "Software\Classes\.bmp\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "Software\Classes\.bmp\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.bmp"
  DeleteRegKey HKCU "Software\Classes\Applications\Pensilo.exe"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
