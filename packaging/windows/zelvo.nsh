; zelvo.nsh: Zelvo as a shared component of an NSIS installer.
;
; Every application installer of the family brings the same redistributable
; files and installs them with this include. Each installer counts itself as
; one user of each file (the SharedDLLs counts of Windows, named by the
; file's full path), never replaces a file with an older version, and the
; last uninstaller that leaves removes the files. The data folder is shared
; and is never removed here.
;
;   !define ZELVO_REDIST "<the SDK's redist folder, holding x86\ and x64\>"
;   ; Optional: the application's own key under HKLM (its Uninstall key).
;   ; When it is there, the install is a repair or an upgrade of an
;   ; application already counted: the files are updated, not counted again.
;   !define ZELVO_APPLICATION_KEY "Software\...\Uninstall\<application>"
;   !include "zelvo.nsh"
;
;   Section                               ; needs administrator rights
;     !insertmacro ZELVO_INSTALL
;   SectionEnd
;   Section "Uninstall"
;     !insertmacro ZELVO_UNINSTALL
;   SectionEnd
;
;   ; One command through the installed library (installer or uninstaller):
;   !insertmacro ZELVO_COMMAND ADDDATA `datakey="Recent",datastring="a.prj"` $0 $1
;   ; $0: the result code (0 for success), or ${ZELVO_LOAD_FAILED} (-1)
;   ; when Zelvo.dll could not be loaded or has no ZelvoCommandW; $1: the
;   ; answer (up to 255 characters; GETDATA and GETVALUE answer one).
;
; The 32-bit files go to "<common files (x86)>\Orvane Systems\Zelvo\", where
; the libraries look for the tool, and on 64-bit Windows the 64-bit library
; and host to "<common files>\Orvane Systems\Zelvo\". The counts of each go
; to the registry view of its architecture, and so does the folder, as the
; value InstallDir of HKLM\Software\Orvane Systems\Zelvo, where programs
; find the library of their architecture. A file already there without a
; count was put there by a program that did not count it: it counts as one
; user more, so that it stays for that program. A file in use is replaced
; when Windows restarts (the reboot flag is set; the installer decides
; whether to ask for a restart), and one whose count ends while it is in
; use is deleted then. The macros use and restore $R0 to $R4 and $0 to $4,
; and leave $OUTDIR, the shell folders' context, the registry view and the
; overwrite mode as they found them.

!ifndef ZELVO_NSH_INCLUDED
!define ZELVO_NSH_INCLUDED

!ifndef ZELVO_REDIST
!error "zelvo.nsh: !define ZELVO_REDIST as the folder holding x86\ and x64\ before the include"
!endif

!include "LogicLib.nsh"
!include "x64.nsh"

!define ZELVO_COMPANY "Orvane Systems"
!define ZELVO_PRODUCT "Zelvo"
!define ZELVO_FOLDER32 "$COMMONFILES32\${ZELVO_COMPANY}\${ZELVO_PRODUCT}"
!define ZELVO_FOLDER64 "$COMMONFILES64\${ZELVO_COMPANY}\${ZELVO_PRODUCT}"
!define ZELVO_DATA_FOLDER "$APPDATA\${ZELVO_COMPANY}\${ZELVO_PRODUCT}"
!define ZELVO_SHARED_DLLS "Software\Microsoft\Windows\CurrentVersion\SharedDLLs"
!define ZELVO_CLASS_KEY "Software\Classes\zvm"
!define ZELVO_INSTALL_KEY "Software\${ZELVO_COMPANY}\${ZELVO_PRODUCT}"
; ZELVO_COMMAND's result when the library cannot be called: no result code
; of the library or exit code of the tool is negative.
!define ZELVO_LOAD_FAILED -1
; An answer and its terminator, in UTF-16 units.
!define ZELVO_ANSWER_UNITS 256

; The library of the installer's own architecture.
!if ${NSIS_PTR_SIZE} > 4
  !define ZELVO_LIBRARY "${ZELVO_FOLDER64}\Zelvo.dll"
!else
  !define ZELVO_LIBRARY "${ZELVO_FOLDER32}\Zelvo.dll"
!endif

; Sets VAR to 1 when PATH is there and is a reparse point (a junction, a
; symbolic link, a mount point), else to 0.
!macro ZELVO_IS_REPARSE_POINT PATH VAR
  System::Call 'kernel32::GetFileAttributesW(w "${PATH}") i .s'
  Pop ${VAR}
  ${If} ${VAR} = -1
    StrCpy ${VAR} 0
  ${Else}
    IntOp ${VAR} ${VAR} & 0x400 ; FILE_ATTRIBUTE_REPARSE_POINT
    ${If} ${VAR} <> 0
      StrCpy ${VAR} 1
    ${EndIf}
  ${EndIf}
!macroend

; Sets VAR to 1 when the company or the data folder is a reparse point:
; every user may make folders there, to lead an elevated installer
; elsewhere.
!macro ZELVO_DATA_FOLDER_IS_LINKED VAR
  !insertmacro ZELVO_IS_REPARSE_POINT "$APPDATA\${ZELVO_COMPANY}" ${VAR}
  ${If} ${VAR} = 0
    !insertmacro ZELVO_IS_REPARSE_POINT "${ZELVO_DATA_FOLDER}" ${VAR}
  ${EndIf}
!macroend

; What the macros change of the installer's state, kept while they run.
Var /GLOBAL ZelvoOutDir
Var /GLOBAL ZelvoAllUsers
Var /GLOBAL ZelvoAltRegView
!macro _ZELVO_KEEP_STATE
  StrCpy $ZelvoOutDir $OUTDIR
  StrCpy $ZelvoAllUsers 0
  ${If} ${ShellVarContextAll}
    StrCpy $ZelvoAllUsers 1
  ${EndIf}
  StrCpy $ZelvoAltRegView 0
  ${If} ${AltRegView}
    StrCpy $ZelvoAltRegView 1
  ${EndIf}
!macroend
!macro _ZELVO_RESTORE_STATE
  ; SetOutPath would make a folder that is gone again (Zelvo's own, after an
  ; uninstall): only one that is there becomes the current folder again.
  ${If} $ZelvoOutDir != ""
  ${AndIf} ${FileExists} "$ZelvoOutDir\*.*"
    SetOutPath $ZelvoOutDir
  ${Else}
    StrCpy $OUTDIR $ZelvoOutDir
  ${EndIf}
  ${If} $ZelvoAllUsers = 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ${If} $ZelvoAltRegView = 1
    !if ${NSIS_PTR_SIZE} > 4
      SetRegView 32
    !else
      SetRegView 64
    !endif
  ${Else}
    SetRegView default
  ${EndIf}
!macroend

; The files of Zelvo that installers share, for one architecture each:
; ACTION FOLDER ARCH VIEW NAME for every one, so that install and uninstall
; walk one list.
!macro _ZELVO_FILES32 ACTION
  !insertmacro ${ACTION} "${ZELVO_FOLDER32}" x86 32 ZelvoTool.exe
  !insertmacro ${ACTION} "${ZELVO_FOLDER32}" x86 32 ZelvoTool-DEU.dll
  !insertmacro ${ACTION} "${ZELVO_FOLDER32}" x86 32 Zelvo.dll
  !insertmacro ${ACTION} "${ZELVO_FOLDER32}" x86 32 zelvo.exe
  !insertmacro ${ACTION} "${ZELVO_FOLDER32}" x86 32 zelvo-monitor.exe
!macroend
!macro _ZELVO_FILES64 ACTION
  !insertmacro ${ACTION} "${ZELVO_FOLDER64}" x64 64 Zelvo.dll
  !insertmacro ${ACTION} "${ZELVO_FOLDER64}" x64 64 zelvo.exe
!macroend

; Installs FOLDER\NAME from ${ZELVO_REDIST}\ARCH\NAME when it is missing or
; older than the bundled one (by the version resource), at the next restart
; when it is in use, and adds $R4 (1, or 0 for an application already
; counted) to its count of users in the registry view VIEW; a file there
; without a count counts as one user more.
!macro _ZELVO_INSTALL_FILE FOLDER ARCH VIEW NAME
  !getdllversion "${ZELVO_REDIST}\${ARCH}\${NAME}" _ZELVO_BUNDLED_
  !define /math _ZELVO_HIGH ${_ZELVO_BUNDLED_1} << 16
  !define /redef /math _ZELVO_HIGH ${_ZELVO_HIGH} | ${_ZELVO_BUNDLED_2}
  !define /math _ZELVO_LOW ${_ZELVO_BUNDLED_3} << 16
  !define /redef /math _ZELVO_LOW ${_ZELVO_LOW} | ${_ZELVO_BUNDLED_4}
  StrCpy $R0 1
  ${If} ${FileExists} "${FOLDER}\${NAME}"
    ClearErrors
    GetDLLVersion "${FOLDER}\${NAME}" $R1 $R2
    ${IfNot} ${Errors}
      ${If} $R1 U> ${_ZELVO_HIGH}
        StrCpy $R0 0
      ${ElseIf} $R1 = ${_ZELVO_HIGH}
      ${AndIf} $R2 U>= ${_ZELVO_LOW}
        StrCpy $R0 0
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ; Whether a file is there to count before this one is written.
  StrCpy $R1 0
  ${If} ${FileExists} "${FOLDER}\${NAME}"
    StrCpy $R1 1
  ${EndIf}
  ${If} $R0 = 1
    DetailPrint "Installing ${NAME} ${_ZELVO_BUNDLED_1}.${_ZELVO_BUNDLED_2}.${_ZELVO_BUNDLED_3} (${ARCH})"
    ; A file in use cannot be replaced now: the new one goes beside it and
    ; takes its place at the next restart.
    ClearErrors
    File "${ZELVO_REDIST}\${ARCH}\${NAME}"
    ${If} ${Errors}
      ClearErrors
      File "/oname=${NAME}.zelvo-update" "${ZELVO_REDIST}\${ARCH}\${NAME}"
      Rename /REBOOTOK "${FOLDER}\${NAME}.zelvo-update" "${FOLDER}\${NAME}"
      DetailPrint "${FOLDER}\${NAME} is in use: it is replaced when Windows restarts"
    ${EndIf}
  ${Else}
    DetailPrint "Keeping ${FOLDER}\${NAME}: the same version or a newer one"
  ${EndIf}
  SetRegView ${VIEW}
  ClearErrors
  ReadRegDWORD $R3 HKLM "${ZELVO_SHARED_DLLS}" "${FOLDER}\${NAME}"
  ${If} ${Errors}
  ${AndIf} $R1 = 1
    DetailPrint "${FOLDER}\${NAME} was there without a count: its program counts as one user"
    StrCpy $R3 1
  ${EndIf}
  IntOp $R3 $R3 + $R4
  WriteRegDWORD HKLM "${ZELVO_SHARED_DLLS}" "${FOLDER}\${NAME}" $R3
  SetRegView default
  !undef _ZELVO_HIGH _ZELVO_LOW
  !undef _ZELVO_BUNDLED_1 _ZELVO_BUNDLED_2 _ZELVO_BUNDLED_3 _ZELVO_BUNDLED_4
!macroend

; Counts one user less of FOLDER\NAME in the registry view VIEW; deletes the
; file when none is left. (ARCH is that of the file installed.)
!macro _ZELVO_UNINSTALL_FILE FOLDER ARCH VIEW NAME
  SetRegView ${VIEW}
  ReadRegDWORD $R3 HKLM "${ZELVO_SHARED_DLLS}" "${FOLDER}\${NAME}"
  IntOp $R3 $R3 - 1
  ${If} $R3 > 0
    WriteRegDWORD HKLM "${ZELVO_SHARED_DLLS}" "${FOLDER}\${NAME}" $R3
    DetailPrint "Keeping ${FOLDER}\${NAME}: $R3 more programs use it"
  ${Else}
    DeleteRegValue HKLM "${ZELVO_SHARED_DLLS}" "${FOLDER}\${NAME}"
    Delete /REBOOTOK "${FOLDER}\${NAME}"
  ${EndIf}
  SetRegView default
!macroend

!macro ZELVO_INSTALL
  Push $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  !insertmacro _ZELVO_KEEP_STATE
  SetShellVarContext all
  SetOverwrite try
  StrCpy $R4 1
  !ifdef ZELVO_APPLICATION_KEY
    ReadRegStr $R0 HKLM "${ZELVO_APPLICATION_KEY}" "UninstallString"
    ${If} $R0 != ""
      StrCpy $R4 0
    ${EndIf}
  !endif
  SetOutPath "${ZELVO_FOLDER32}"
  !insertmacro _ZELVO_FILES32 _ZELVO_INSTALL_FILE
  SetRegView 32
  WriteRegStr HKLM "${ZELVO_INSTALL_KEY}" "InstallDir" "${ZELVO_FOLDER32}"
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    SetOutPath "${ZELVO_FOLDER64}"
    !insertmacro _ZELVO_FILES64 _ZELVO_INSTALL_FILE
    ${EnableX64FSRedirection}
    SetRegView 64
    WriteRegStr HKLM "${ZELVO_INSTALL_KEY}" "InstallDir" "${ZELVO_FOLDER64}"
  ${EndIf}
  SetRegView default
  SetOverwrite lastused

  ; zvm: links, for every user, unless another installer registered them.
  ReadRegStr $R0 HKLM "${ZELVO_CLASS_KEY}\shell\open\command" ""
  ${If} $R0 == ""
    WriteRegStr HKLM "${ZELVO_CLASS_KEY}" "" "URL:Zelvo Protocol"
    WriteRegStr HKLM "${ZELVO_CLASS_KEY}" "URL Protocol" ""
    WriteRegStr HKLM "${ZELVO_CLASS_KEY}\Default Icon" "" '"${ZELVO_FOLDER32}\ZelvoTool.exe"'
    WriteRegStr HKLM "${ZELVO_CLASS_KEY}\shell\open\command" "" '"${ZELVO_FOLDER32}\ZelvoTool.exe" %1'
  ${EndIf}

  ; The first command makes the data folder as the library always does: open
  ; to every user, with its marker. Never through a link another user made.
  !insertmacro ZELVO_DATA_FOLDER_IS_LINKED $R0
  ${If} $R0 = 1
    DetailPrint "${ZELVO_DATA_FOLDER} is a link to another place: the data folder is not made through it."
    SetErrorLevel 3
  ${Else}
    DetailPrint "Making the shared data folder"
    nsExec::ExecToLog '"${ZELVO_FOLDER32}\zelvo.exe" REBUILD'
    Pop $R0
    ${If} $R0 != "0"
      DetailPrint "The shared data folder could not be made (result $R0)."
      SetErrorLevel 2
    ${EndIf}
  ${EndIf}
  !insertmacro _ZELVO_RESTORE_STATE
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
!macroend

; Removes the folder value of the registry view VIEW once the library of
; that view is no longer counted.
!macro _ZELVO_FORGET_FOLDER FOLDER VIEW
  SetRegView ${VIEW}
  ClearErrors
  ReadRegDWORD $R3 HKLM "${ZELVO_SHARED_DLLS}" "${FOLDER}\Zelvo.dll"
  ${If} ${Errors}
    DeleteRegValue HKLM "${ZELVO_INSTALL_KEY}" "InstallDir"
    DeleteRegKey /ifempty HKLM "${ZELVO_INSTALL_KEY}"
    DeleteRegKey /ifempty HKLM "Software\${ZELVO_COMPANY}"
  ${EndIf}
  SetRegView default
!macroend

!macro ZELVO_UNINSTALL
  Push $R3
  !insertmacro _ZELVO_KEEP_STATE
  SetShellVarContext all
  !insertmacro _ZELVO_FILES32 _ZELVO_UNINSTALL_FILE
  !insertmacro _ZELVO_FORGET_FOLDER "${ZELVO_FOLDER32}" 32
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    !insertmacro _ZELVO_FILES64 _ZELVO_UNINSTALL_FILE
    !insertmacro _ZELVO_FORGET_FOLDER "${ZELVO_FOLDER64}" 64
    RMDir "${ZELVO_FOLDER64}"
    RMDir "${ZELVO_FOLDER64}\.."
    ${EnableX64FSRedirection}
  ${EndIf}
  ${IfNot} ${FileExists} "${ZELVO_FOLDER32}\ZelvoTool.exe"
    ReadRegStr $R3 HKLM "${ZELVO_CLASS_KEY}\shell\open\command" ""
    ${If} $R3 == '"${ZELVO_FOLDER32}\ZelvoTool.exe" %1'
      DeleteRegKey HKLM "${ZELVO_CLASS_KEY}"
    ${EndIf}
  ${EndIf}
  RMDir "${ZELVO_FOLDER32}"
  RMDir "${ZELVO_FOLDER32}\.."
  !insertmacro _ZELVO_RESTORE_STATE
  Pop $R3
!macroend

; Runs one command through the installed library, in UTF-16, with the
; library's cdecl convention, and unloads the library again.
!macro ZELVO_COMMAND WORD PARAMETERS RESULT_VAR ANSWER_VAR
  !ifndef _ZELVO_COMMAND_VARIABLES
    !define _ZELVO_COMMAND_VARIABLES
    Var /GLOBAL ZelvoResult
    Var /GLOBAL ZelvoAnswer
  !endif
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $0 `${WORD}`
  StrCpy $1 `${PARAMETERS}`
  StrCpy $ZelvoResult ${ZELVO_LOAD_FAILED}
  StrCpy $ZelvoAnswer ""
  ; By its full path, never from the search path.
  System::Call 'kernel32::LoadLibraryExW(w "${ZELVO_LIBRARY}", p 0, i 0x8) p .r2'
  ${If} $2 P<> 0
    System::Call 'kernel32::GetProcAddress(p r2, m "ZelvoCommandW") p .r3'
    ${If} $3 P<> 0
      System::Call '*(&w${ZELVO_ANSWER_UNITS}) p .r4'
      System::Call '::$3(w r0, w r1, p r4) i .r0 ?c'
      System::Call '*$4(&w${ZELVO_ANSWER_UNITS} .r1)'
      System::Free $4
      StrCpy $ZelvoResult $0
      StrCpy $ZelvoAnswer $1
    ${EndIf}
    System::Call 'kernel32::FreeLibrary(p r2)'
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
  StrCpy ${RESULT_VAR} $ZelvoResult
  StrCpy ${ANSWER_VAR} $ZelvoAnswer
!macroend

!endif ; ZELVO_NSH_INCLUDED
