; The Windows installer of PELIDOR: a 64-bit Unicode installer for the current user, without
; administrator rights. scripts/package-windows.sh makes it with makensis and these defines:
;   VERSION  the program's version, FILE_VERSION the same in four numbers (0.1.0.0)
;   FILES    the folder with what is installed (pelidor.exe, pelidor-export.exe,
;            pelidor-start.exe, pelidor.sym, user-guide.txt, copyright.txt)
;   ICON     the program's icon, also the installer's
;   OUTFILE  the installer to write
;
; Exit statuses beyond NSIS's own (0 done, 1 cancelled by the user, 2 stopped by an error):
;   3  the installed PELIDOR was running and was not closed (in silent mode at once)

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\PELIDOR"
!define EXIT_PROGRAM_RUNNING 3

Name "PELIDOR"
OutFile "${OUTFILE}"
; Programs of one user go to %LOCALAPPDATA%\Programs, where no administrator is needed. The
; working folder %LOCALAPPDATA%\PELIDOR is the user's and stays outside.
InstallDir "$LOCALAPPDATA\Programs\PELIDOR"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "PELIDOR ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "PELIDOR"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "the PELIDOR developers"
VIAddVersionKey /LANG=1033 "FileDescription" "PELIDOR ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 the PELIDOR developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\pelidor-start.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start PELIDOR"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\user-guide.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the user guide"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Waits until no installed program of PELIDOR is running. A running program's file cannot be
; opened for writing, which is how it is found. The user closes it and retries, or cancels; a
; silent run has nobody to ask and ends with EXIT_PROGRAM_RUNNING instead of waiting.
!macro WAIT_UNTIL_CLOSED UN
Function ${UN}wait_until_closed
    Push $0
    Push $1
    StrCpy $1 "pelidor.exe"
    Call ${UN}check_one
    StrCpy $1 "pelidor-export.exe"
    Call ${UN}check_one
    Pop $1
    Pop $0
FunctionEnd

Function ${UN}check_one
    ${Do}
        ${IfNot} ${FileExists} "$INSTDIR\$1"
            Return
        ${EndIf}
        ClearErrors
        FileOpen $0 "$INSTDIR\$1" a
        ${IfNot} ${Errors}
            FileClose $0
            Return
        ${EndIf}
        DetailPrint "$INSTDIR\$1 is running."
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "PELIDOR is running ($INSTDIR\$1).$\r$\n$\r$\nClose it, then choose Retry." \
            /SD IDCANCEL IDRETRY retry
        SetErrorLevel ${EXIT_PROGRAM_RUNNING}
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

Section "PELIDOR"
    SetShellVarContext current
    Call wait_until_closed
    SetOutPath "$INSTDIR"
    ; An older copy is replaced file by file; the uninstaller is written anew below.
    File "${FILES}\pelidor.exe"
    File "${FILES}\pelidor-export.exe"
    File "${FILES}\pelidor-start.exe"
    File "${FILES}\pelidor.sym"
    File "${FILES}\user-guide.txt"
    File "${FILES}\copyright.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The Start-menu entry runs the launcher, which prepares the working folder, and shows the
    ; program's icon.
    CreateShortcut "$SMPROGRAMS\PELIDOR.lnk" "$INSTDIR\pelidor-start.exe" "" \
        "$INSTDIR\pelidor.exe" 0 SW_SHOWNORMAL "" "Train your eyes with checker-block figures"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "PELIDOR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "the PELIDOR developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\pelidor.exe$\",0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes the program, its Start-menu entry and its entry among the installed apps. The working
; folder %LOCALAPPDATA%\PELIDOR with the user's results is left as it is.
Section "Uninstall"
    SetShellVarContext current
    Call un.wait_until_closed
    Delete "$SMPROGRAMS\PELIDOR.lnk"
    Delete "$INSTDIR\pelidor.exe"
    Delete "$INSTDIR\pelidor-export.exe"
    Delete "$INSTDIR\pelidor-start.exe"
    Delete "$INSTDIR\pelidor.sym"
    Delete "$INSTDIR\user-guide.txt"
    Delete "$INSTDIR\copyright.txt"
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: whatever else someone put there stays.
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
