; The zopDrupal installer, built by scripts/package.sh with makensis:
;   makensis -DVERSION=1.0.3 -DFILE_VERSION=1.0.0.3 -DSTAGE=DIR -DOUTFILE=FILE [-DSIGN=COMMAND] zopDrupal.nsi
; STAGE holds what it installs: i686/zopDrupal.dll, x86_64/zopDrupal.dll,
; zopdrupal.exe, README.md, docs/ (the README's pages) and examples/demo.json. SIGN, when given, is a
; command that signs the file named by its one argument in place: it signs
; the uninstaller and then the installer.
;
; The 32-bit DLL goes to "Program Files (x86)\zopDrupal" ("Program Files"
; on 32-bit Windows) with the command and the README, registered by the
; 32-bit regsvr32; on 64-bit Windows the 64-bit DLL goes to
; "Program Files\zopDrupal", registered by the 64-bit regsvr32. A DLL held
; by a running program is replaced when Windows restarts: the installer says
; so and exits with status 3010, as other installers do.

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh

!define PRODUCT "zopDrupal"
!define PUBLISHER "The zopDrupal developers"
; In this 32-bit program, HKLM is the 32-bit view of the registry, where
; the Add/Remove Programs entry of a 32-bit application belongs.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define X64_DIR "$PROGRAMFILES64\${PRODUCT}"
!define DLL "zopDrupal.dll"
!define REBOOT_REQUIRED 3010

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES32\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright the zopDrupal developers"

!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"'
  !finalize '"${SIGN}" "%1"'
!endif

!define MUI_FINISHPAGE_TEXT_REBOOT "A program still uses the zopDrupal add-in, so the new files take its place when Windows restarts. Restart now?"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Puts SOURCE in place as DIR\zopDrupal.dll. A DLL held by a running
; program cannot be opened for writing: it is replaced when Windows
; restarts (Rename cannot replace it now, so /REBOOTOK schedules the move
; and sets the reboot flag).
!macro PlaceDll SOURCE DIR
  !define /redef PLACED "placed_${__COUNTER__}"
  SetOutPath "${DIR}"
  ClearErrors
  File "/oname=${DLL}.new" "${SOURCE}"
  IfErrors ${PLACED}_failed
  IfFileExists "${DIR}\${DLL}" 0 ${PLACED}_move
    FileOpen $0 "${DIR}\${DLL}" a
    IfErrors ${PLACED}_move
    FileClose $0
    Delete "${DIR}\${DLL}"
  ${PLACED}_move:
  ClearErrors
  Rename /REBOOTOK "${DIR}\${DLL}.new" "${DIR}\${DLL}"
  IfErrors 0 ${PLACED}_done
  ${PLACED}_failed:
    Abort "Could not write ${DIR}\${DLL}."
  ${PLACED}_done:
!macroend

; Registers a DLL (ARGS "") or unregisters it (ARGS "/u") with the given
; regsvr32; a failure is reported in the details and sets the error flag.
!macro RunRegsvr32 REGSVR32 ARGS DLL_PATH
  ExecWait '"${REGSVR32}" /s ${ARGS} "${DLL_PATH}"' $0
  ${If} $0 != 0
    DetailPrint "regsvr32 ${ARGS} failed on ${DLL_PATH} (status $0)"
    SetErrors
  ${EndIf}
!macroend

Section "zopDrupal" SectionMain
  SectionIn RO
  !insertmacro PlaceDll "${STAGE}/i686/zopDrupal.dll" "$INSTDIR"
  ${If} ${RunningX64}
    !insertmacro PlaceDll "${STAGE}/x86_64/zopDrupal.dll" "${X64_DIR}"
  ${EndIf}
  ClearErrors
  SetOutPath "$INSTDIR"
  File "${STAGE}/zopdrupal.exe"
  File "${STAGE}/README.md"
  SetOutPath "$INSTDIR\docs"
  File "${STAGE}/docs/*.*"
  SetOutPath "$INSTDIR\examples"
  File "${STAGE}/examples/demo.json"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  IfErrors 0 +2
    Abort "Could not write the files to $INSTDIR."

  ; $SYSDIR is the 32-bit system folder in this 32-bit program.
  !insertmacro RunRegsvr32 "$SYSDIR\regsvr32.exe" "" "$INSTDIR\${DLL}"
  ${If} ${RunningX64}
    !insertmacro RunRegsvr32 "$WINDIR\sysnative\regsvr32.exe" "" "${X64_DIR}\${DLL}"
  ${EndIf}
  IfErrors 0 +2
    Abort "zopDrupal could not be registered."

  SectionGetSize ${SectionMain} $1
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  IfRebootFlag 0 +2
    DetailPrint "A program still uses the zopDrupal add-in: the new files take its place when Windows restarts."
SectionEnd

Function .onInstSuccess
  IfRebootFlag 0 +2
    SetErrorLevel ${REBOOT_REQUIRED}
FunctionEnd

Section "Uninstall"
  ${If} ${RunningX64}
    !insertmacro RunRegsvr32 "$WINDIR\sysnative\regsvr32.exe" "/u" "${X64_DIR}\${DLL}"
    Delete /REBOOTOK "${X64_DIR}\${DLL}"
    Delete /REBOOTOK "${X64_DIR}\${DLL}.new"
    RMDir /REBOOTOK "${X64_DIR}"
  ${EndIf}
  !insertmacro RunRegsvr32 "$SYSDIR\regsvr32.exe" "/u" "$INSTDIR\${DLL}"
  Delete /REBOOTOK "$INSTDIR\${DLL}"
  ; left by an upgrade over a held DLL when Windows has not restarted since
  Delete /REBOOTOK "$INSTDIR\${DLL}.new"
  Delete "$INSTDIR\zopdrupal.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\docs\*.md"
  Delete "$INSTDIR\docs\*.png"
  RMDir "$INSTDIR\docs"
  Delete "$INSTDIR\examples\demo.json"
  RMDir "$INSTDIR\examples"
  Delete "$INSTDIR\uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  IfRebootFlag 0 +2
    DetailPrint "A program still uses the zopDrupal add-in: it is removed when Windows restarts."
SectionEnd

Function un.onUninstSuccess
  IfRebootFlag 0 +2
    SetErrorLevel ${REBOOT_REQUIRED}
FunctionEnd
