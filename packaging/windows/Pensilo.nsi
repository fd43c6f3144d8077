; Pensilo's Windows installer, for one user and without administrator
; rights: a child's own account can install it. make-installer.sh writes the
; file lists and passes VERSION, STAGE (the installed tree) and OUTFILE.
; /S installs and /S uninstalls silently, for schools; the uninstall entry's
; commands run the uninstaller in place (_?=), so that it returns only when
; everything is removed.
; A 64-bit installer for a 64-bit program, which also runs where Windows
; (or Wine) has no 32-bit part.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "FileFunc.nsh"

Name "Pensilo"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Pensilo"
InstallDirRegKey HKCU "Software\Pensilo" "InstallDir"
BrandingText "Pensilo ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pensilo"
; Offered under "Öppna med" for BMP files, never made their default program.
!define PROGID "Pensilo.Bild"

; Removes the user's key only when it holds neither keys nor values, as a key
; made for ours alone does once they are gone. (DeleteRegKey /ifempty would
; take a key's values with it.)
!macro DeleteEmptyKey KEY
  System::Call 'shlwapi::SHDeleteEmptyKeyW(p ${HKCU_HANDLE}, w "${KEY}")'
!macroend
; HKEY_CURRENT_USER, sign-extended as Windows defines it.
!define HKCU_HANDLE -2147483647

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
  ; The folder above (the user's Programs), when it is made here, goes with
  ; the uninstall while empty.
  ${GetParent} "$INSTDIR" $0
  IfFileExists "$0\*.*" +2
    WriteRegStr HKCU "Software\Pensilo" "MadeFolder" "$0"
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
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Avinstallera Pensilo.exe" _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Avinstallera Pensilo.exe" /S _?=$INSTDIR'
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
  ; The uninstaller running is either this file, run in place (_?=), which
  ; Windows does not delete while it runs: moved out of the folder where
  ; Windows lets it (Wine does not); or NSIS's own copy of it, in a folder
  ; of its own in %TEMP%. Either is deleted two seconds after it has ended,
  ; with the folders it kept.
  ReadRegStr $3 HKCU "Software\Pensilo" "MadeFolder"
  StrCpy $1 "$INSTDIR\Avinstallera Pensilo.exe"
  StrCpy $2 "$EXEPATH"
  StrCpy $4 "$EXEDIR"
  Delete $1
  StrCmp $EXEDIR $INSTDIR 0 removed
    StrCpy $4 ""
    GetTempFileName $2
    Delete $2
    Rename $1 $2
    IfFileExists $1 0 +2
      StrCpy $2 $1
  removed:
  RMDir "$INSTDIR"
  StrCmp $3 "" +2
    RMDir "$3"
  ; From outside the folders, which no process working in them lets go.
  SetOutPath "$TEMP"
  ExecShell "" "$SYSDIR\cmd.exe" '/c ping -n 3 127.0.0.1 >nul & del "$2" & rmdir "$4" & rmdir "$INSTDIR" & rmdir "$3"' SW_HIDE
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
  DeleteRegKey HKCU "Software\Classes\Applications\Pensilo.exe"
  !insertmacro DeleteEmptyKey "Software\Classes\.bmp\OpenWithProgids"
  !insertmacro DeleteEmptyKey "Software\Classes\.bmp"
  !insertmacro DeleteEmptyKey "Software\Classes\Applications"
  !insertmacro DeleteEmptyKey "Software\Classes"
  !insertmacro DeleteEmptyKey "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  ; Pensilo leaves Qt's file dialog settings as it found them; the empty keys
  ; of earlier versions go.
  !insertmacro DeleteEmptyKey "Software\QtProject\OrganizationDefaults"
  !insertmacro DeleteEmptyKey "Software\QtProject"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
