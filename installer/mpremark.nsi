; The Windows installer of mpremark, mpremark-VERSION-win64-setup.exe, made
; by scripts/release with Debian's makensis:
;   makensis -DVERSION=0.1.0 -DSTAGE=<installed files> -DFILES=<list.nsh>
;            -DPATH_ENTRY=<path-entry.exe> -DICON=<.ico> -DOUTFILE=<setup.exe>
;            installer/mpremark.nsi
; STAGE holds what `cmake --install` puts into the ZIP (both programs,
; README.txt, LICENSE.txt and samples\city.mp); FILES, written by scripts/release from
; STAGE, defines the macros InstallFiles and UninstallFiles, one line per
; file and folder, so that the uninstaller removes exactly what was
; installed and nothing else.
;
; For the current user, without administrator rights: the programs go to
; %LOCALAPPDATA%\Programs\mpremark, the Start menu entry and the entry of
; the list of installed programs to the user's own places (HKCU), and the
; folder onto the user's PATH. The PATH never passes through this script's
; strings (1,024 characters): path-entry.exe (installer/PathEntryMain.cpp),
; run from the installer's temporary folder, edits it.
;
; Silent: setup.exe /S [/D=FOLDER], uninstall.exe /S.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!include MUI2.nsh
!include LogicLib.nsh
!include ${FILES}

!define PRODUCT mpremark
!define PUBLISHER "the mpremark developers"
; The entry of the list of installed programs, one for every version.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\mpremark"
!define SHORTCUT "$SMPROGRAMS\mpremark.lnk"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\mpremark"
; Installed before: over the earlier version's folder.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} installer"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT licence"
VIAddVersionKey /LANG=0 "OriginalFilename" "mpremark-${VERSION}-win64-setup.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\mpremark-gui.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Open the window (mpremark-gui)"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; path-entry.exe add|remove FOLDER, from the temporary folder; leaves its
; exit status in $0: 0 written, 2 nothing to do, anything else an error.
!macro PathEntry ACTION FOLDER
  InitPluginsDir
  File "/oname=$PLUGINSDIR\path-entry.exe" "${PATH_ENTRY}"
  nsExec::ExecToLog '"$PLUGINSDIR\path-entry.exe" ${ACTION} "${FOLDER}"'
  Pop $0
!macroend

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "mpremark"
  ; An earlier install, of any version and in any folder, is uninstalled
  ; first by its own uninstaller, run in place (_?=) so that this waits for
  ; it: its files, PATH entry, Start menu entry and list entry go, and what
  ; a user saved in its folder stays.
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
  ${AndIf} ${FileExists} "$1\uninstall.exe"
    DetailPrint "Uninstalling the earlier install in $1"
    ExecWait '"$1\uninstall.exe" /S _?=$1'
    Delete "$1\uninstall.exe"
    RMDir "$1"
  ${EndIf}

  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\mpremark-gui.exe" "" "$INSTDIR\mpremark-gui.exe" 0 \
    SW_SHOWNORMAL "" "Comment out and uncomment attribute lines of .mp maps"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mpremark-gui.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; The folder onto the user's PATH. Where it was there already (put there
  ; by the user), the uninstaller leaves it. PathEntry holds the very entry
  ; this install added, which the uninstaller takes out: not its own
  ; $INSTDIR, which follows the path it was started by (another drive
  ; letter, a short name, a junction) and would miss the entry.
  !insertmacro PathEntry add "$INSTDIR"
  ${If} $0 == 0
    WriteRegStr HKCU "${UNINSTALL_KEY}" "PathEntry" "$INSTDIR"
  ${ElseIf} $0 != 2
    MessageBox MB_OK|MB_ICONEXCLAMATION "$INSTDIR could not be put on your PATH (the details say why). The programs are installed; run mpremark.exe by its full path." /SD IDOK
  ${EndIf}
SectionEnd

Section "Uninstall"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "PathEntry"
  ${If} $1 != ""
    !insertmacro PathEntry remove "$1"
    ${If} $0 != 0
    ${AndIf} $0 != 2
      MessageBox MB_OK|MB_ICONEXCLAMATION "$1 could not be taken off your PATH (the details say why)." /SD IDOK
    ${EndIf}
  ${EndIf}

  Delete "${SHORTCUT}"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: a map a user saved here stays, with the folder.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
