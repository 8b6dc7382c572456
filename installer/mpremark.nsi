; The Windows installer of mpremark, mpremark-VERSION-win64-setup.exe, made
; by scripts/release with Debian's makensis:
;   makensis -DVERSION=0.1.0 -DSTAGE=<installed files> -DFILES=<list.nsh>
;            -DPATH_ENTRY=<path-entry.exe> -DICON=<.ico> -DOUTFILE=<setup.exe>
;            installer/mpremark.nsi
; STAGE holds what `cmake --install` puts into the ZIP (both programs,
; README.txt, LICENSE.txt and samples\city.mp); FILES, written by
; scripts/release from STAGE, defines the macros StageFiles, ForEachFile,
; ForEachFolder and ForEachFolderDeepestFirst and the list FILE_LIST, so
; that the installer replaces and the uninstaller removes exactly what is
; installed and nothing else.
;
; For the current user, without administrator rights: the programs go to
; %LOCALAPPDATA%\Programs\mpremark, the Start menu entry and the entry of
; the list of installed programs to the user's own places (HKCU), and the
; folder onto the user's PATH. The PATH never passes through this script's
; strings (1,024 characters): path-entry.exe (installer/PathEntryMain.cpp),
; run from the installer's temporary folder, edits it.
;
; Neither touches the folder while a program of it runs: each asks to close
; it (Retry, Cancel), and silently fails with exit status 2. An upgrade
; puts the new files beside the earlier ones first, then swaps them in one
; by one (renames, on the same drive); should any swap fail, the earlier
; files go back and the earlier install is left whole: its files, list
; entry, PATH entry and Start menu entry (docs/windows.md).
;
; Silent: setup.exe /S [/D=FOLDER], uninstall.exe /S; exit status 0 done,
; 2 nothing changed (a program of the folder runs, or a file could not be
; replaced), 3 uninstalled but for files that could not be removed (the
; list entry stays, to uninstall again).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!include MUI2.nsh
!include LogicLib.nsh
!include StrFunc.nsh
!include ${FILES}

${StrStr}

!define PRODUCT mpremark
!define PUBLISHER "the mpremark developers"
; The entry of the list of installed programs, one for every version.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\mpremark"
!define SHORTCUT "$SMPROGRAMS\mpremark.lnk"
; The installer's own folder inside the install folder, on its drive: the
; new files before they are swapped in (new), the earlier ones after
; (old). Gone when the installer ends.
!define SETUP_WORK "mpremark-setup.tmp"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\mpremark"
; Installed before: over the earlier version's folder.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
; A file that cannot be written stops the install (no Ignore).
AllowSkipFiles off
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

; Whether PROGRAM (mpremark-gui) of FOLDER runs: a running program's file
; cannot be opened for writing by anyone, and opening it changes nothing.
; Asks to close it and waits for Retry; on Cancel, and at once when silent,
; the install or uninstall stops with nothing changed (exit status 2).
!macro WaitUntilClosed FOLDER PROGRAM
  ${Do}
    ${IfNot} ${FileExists} "${FOLDER}\${PROGRAM}.exe"
      ${Break}
    ${EndIf}
    ; CreateFileW(GENERIC_WRITE, no sharing, OPEN_EXISTING)
    System::Call 'kernel32::CreateFileW(w "${FOLDER}\${PROGRAM}.exe", i 0x40000000, i 0, p 0, i 3, i 0x80, p 0) p .r9'
    ${If} $9 P<> -1
      System::Call 'kernel32::CloseHandle(p r9)'
      ${Break}
    ${EndIf}
    DetailPrint "${PROGRAM} is running from ${FOLDER}"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PROGRAM} is running: close it, then Retry." /SD IDCANCEL IDRETRY +2
      Abort "${PROGRAM} is running from ${FOLDER}: nothing was changed."
  ${Loop}
!macroend

!macro WaitUntilFolderIsFree FOLDER
  !insertmacro WaitUntilClosed "${FOLDER}" mpremark-gui
  !insertmacro WaitUntilClosed "${FOLDER}" mpremark
!macroend

; The swap of FILE (a path in the install folder): the earlier one into
; $R2\old, the new one from $R2\new into its place; the first that fails
; is named in $R9, and no further file is swapped.
!macro SwapFile FILE
  ${If} $R9 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${FILE}"
    ClearErrors
    Rename "$INSTDIR\${FILE}" "$R2\old\${FILE}"
    ${If} ${Errors}
      StrCpy $R9 "${FILE}"
    ${EndIf}
  ${EndIf}
  ${If} $R9 == ""
    ClearErrors
    Rename "$R2\new\${FILE}" "$INSTDIR\${FILE}"
    ${If} ${Errors}
      StrCpy $R9 "${FILE}"
    ${EndIf}
  ${EndIf}
!macroend

; FILE as it was before the swap: the earlier one back, or a new one that
; had no earlier one taken away.
!macro RestoreFile FILE
  ${If} ${FileExists} "$R2\old\${FILE}"
    Delete "$INSTDIR\${FILE}"
    Rename "$R2\old\${FILE}" "$INSTDIR\${FILE}"
  ${ElseIfNot} ${FileExists} "$R2\new\${FILE}"
    Delete "$INSTDIR\${FILE}"
  ${EndIf}
!macroend

!macro MakeFolder FOLDER
  CreateDirectory "$INSTDIR\${FOLDER}"
  CreateDirectory "$R2\old\${FOLDER}"
!macroend

; FOLDER of the install folder, if it is empty (installer and uninstaller).
!macro RemoveEmptyFolder FOLDER
  RMDir "$INSTDIR\${FOLDER}"
!macroend

; Whether $R4, a path in the install folder, is one that this version
; installs: $R5 1 or 0.
!macro IsInstalledFile
  StrCpy $R5 0
  ${If} $R4 == "uninstall.exe"
    StrCpy $R5 1
  ${EndIf}
  !insertmacro ForEachFile IsThisFile
!macroend
!macro IsThisFile FILE
  ${If} $R4 == "${FILE}"
    StrCpy $R5 1
  ${EndIf}
!macroend

; Takes out of the install folder each file of the earlier install's list
; ($R3, names each ending in "|") that this version does not install. A
; name that could lead out of the folder is left alone.
Function RemoveFilesNoLongerInstalled
  StrCpy $R6 0
  StrCpy $R4 ""
  ${Do}
    StrCpy $R7 $R3 1 $R6
    ${If} $R7 == ""
      ${Break}
    ${EndIf}
    IntOp $R6 $R6 + 1
    ${If} $R7 != "|"
      StrCpy $R4 "$R4$R7"
      ${Continue}
    ${EndIf}
    !insertmacro IsInstalledFile
    ${StrStr} $R7 "$R4" ".."
    ${StrStr} $R8 "$R4" ":"
    ${If} $R5 == 0
    ${AndIf} $R4 != ""
    ${AndIf} $R7 == ""
    ${AndIf} $R8 == ""
      StrCpy $R7 $R4 1
      ${If} $R7 != "\"
      ${AndIf} $R7 != "/"
        DetailPrint "No longer installed: $INSTDIR\$R4"
        Delete "$INSTDIR\$R4"
      ${EndIf}
    ${EndIf}
    StrCpy $R4 ""
  ${Loop}
FunctionEnd

; An install stopped while the new files were put beside the earlier
; ones: those new files go; the earlier install was not touched.
Function .onInstFailed
  ${If} $R2 != ""
    SetOutPath "$INSTDIR"
    RMDir /r "$R2"
  ${EndIf}
FunctionEnd

Section "mpremark"
  ; Nothing runs from this folder, nor from the earlier install's.
  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  !insertmacro WaitUntilFolderIsFree "$INSTDIR"
  ${If} $R1 != ""
    !insertmacro WaitUntilFolderIsFree "$R1"
  ${EndIf}

  ; The new files beside the earlier ones; a file that cannot be written
  ; stops the install here, with the earlier one untouched.
  StrCpy $R2 "$INSTDIR\${SETUP_WORK}"
  RMDir /r "$R2"
  CreateDirectory "$R2\old"
  !insertmacro StageFiles "$R2\new"
  WriteUninstaller "$R2\new\uninstall.exe"
  ; Out of the installer's folder, which is removed at the end.
  SetOutPath "$INSTDIR"

  ; Swapped in one by one; on a failure, back as they were.
  StrCpy $R9 ""
  !insertmacro ForEachFolder MakeFolder
  !insertmacro ForEachFile SwapFile
  !insertmacro SwapFile "uninstall.exe"
  ${If} $R9 != ""
    !insertmacro ForEachFile RestoreFile
    !insertmacro RestoreFile "uninstall.exe"
    !insertmacro ForEachFolderDeepestFirst RemoveEmptyFolder
    RMDir /r "$R2"
    StrCpy $R2 ""
    ; Only when empty: the folder of a first install that failed.
    RMDir "$INSTDIR"
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\$R9 could not be replaced. Nothing was changed: the earlier install is as it was." /SD IDOK
    Abort "$INSTDIR\$R9 could not be replaced: nothing was changed."
  ${EndIf}

  ; The earlier install: in this folder (whatever the spelling of its path,
  ; it holds the installer's own folder), the files this version no longer
  ; has go; in another folder, its own uninstaller takes it away. What a
  ; user saved in either stays.
  ${If} $R1 != ""
    ${If} ${FileExists} "$R1\${SETUP_WORK}\*.*"
      ReadRegStr $R3 HKCU "${UNINSTALL_KEY}" "InstalledFiles"
      Call RemoveFilesNoLongerInstalled
    ${ElseIf} ${FileExists} "$R1\uninstall.exe"
      DetailPrint "Uninstalling the earlier install in $R1"
      ExecWait '"$R1\uninstall.exe" /S _?=$R1'
      Delete "$R1\uninstall.exe"
      RMDir "$R1"
    ${EndIf}
  ${EndIf}
  RMDir /r "$R2"
  StrCpy $R2 ""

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
  ; What this install put into the folder, for the next one to take away
  ; what it no longer has.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstalledFiles" "${FILE_LIST}"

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

; Removes FILE of the install folder; one that cannot be removed is named
; in $R9.
!macro un.RemoveFile FILE
  ClearErrors
  Delete "$INSTDIR\${FILE}"
  ${If} ${Errors}
    DetailPrint "Could not be removed: $INSTDIR\${FILE}"
    StrCpy $R9 "$R9$\r$\n$INSTDIR\${FILE}"
  ${EndIf}
!macroend

Section "Uninstall"
  !insertmacro WaitUntilFolderIsFree "$INSTDIR"

  ; The files first: should one stay, so do the list entry, the Start menu
  ; entry and the PATH entry, to uninstall again once it is free.
  StrCpy $R9 ""
  !insertmacro ForEachFile un.RemoveFile
  ${If} $R9 != ""
    MessageBox MB_OK|MB_ICONSTOP "These files could not be removed:$R9$\r$\n$\r$\nClose what holds them, then uninstall again." /SD IDOK
    SetErrorLevel 3
    Return
  ${EndIf}
  !insertmacro ForEachFolderDeepestFirst RemoveEmptyFolder

  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "PathEntry"
  ${If} $1 != ""
    !insertmacro PathEntry remove "$1"
    ${If} $0 != 0
    ${AndIf} $0 != 2
      MessageBox MB_OK|MB_ICONEXCLAMATION "$1 could not be taken off your PATH (the details say why)." /SD IDOK
    ${EndIf}
  ${EndIf}

  Delete "${SHORTCUT}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: a map a user saved here stays, with the folder.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
