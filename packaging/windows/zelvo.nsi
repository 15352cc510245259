; The Zelvo setup program. Built by scripts/windows-packages.sh:
;   makensis -DVERSION=5.7.1 -DSTAGE=<folder> -DOUTFILE=<setup.exe> zelvo.nsi
; STAGE holds x86\ (ZelvoTool.exe, ZelvoTool-DEU.dll, Zelvo.dll, zelvo.exe,
; zelvo-monitor.exe) and x64\ (Zelvo.dll, zelvo.exe): the SDK's redist.
;
; The files are installed as every application installer of the family
; installs them (zelvo.nsh): the 32-bit programs to "<common files>\Orvane
; Systems\Zelvo\" (on 64-bit Windows the 32-bit common files folder, where
; the libraries look for the tool), the 64-bit library and host to the
; 64-bit common files folder, never over a newer version, with this setup
; counted as one user of each; the uninstaller removes them when no other
; program uses them. The shared data folder is made by the library itself,
; open to every user, and is kept by the uninstaller unless asked for.
;
; Every user may make folders in the all-users application data folder, so
; a company or data folder that is already there may be a junction or link
; that another user put there to lead this elevated setup elsewhere: the
; setup then refuses to run (exit code 3), and the uninstaller deletes
; nothing of the data through it. The uninstaller deletes the data folder's
; own files by name (never a link) and the folders only when empty, never
; recursively.
;
; Silent: setup.exe /S; uninstall.exe /S [/REMOVEDATA].

Unicode true
!include "FileFunc.nsh"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvo"
!define ZELVO_REDIST "${STAGE}"
!define ZELVO_APPLICATION_KEY "${UNINSTALL_KEY}"
!include "zelvo.nsh"

Name "${ZELVO_PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "${ZELVO_FOLDER32}"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
BrandingText "${ZELVO_COMPANY}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${ZELVO_PRODUCT}"
VIAddVersionKey "CompanyName" "${ZELVO_COMPANY}"
VIAddVersionKey "FileDescription" "${ZELVO_PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${ZELVO_COMPANY}"

Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var RemoveData

; Deletes the files of the data folder whose names match PATTERN, leaving
; links alone: on some systems (Wine among them) deleting a link deletes
; what it names.
!macro DeleteOwnFiles PATTERN
  FindFirst $R0 $R1 "${ZELVO_DATA_FOLDER}\${PATTERN}"
  ${DoWhile} $R1 != ""
    !insertmacro ZELVO_IS_REPARSE_POINT "${ZELVO_DATA_FOLDER}\$R1" $R2
    ${If} $R2 = 0
      Delete "${ZELVO_DATA_FOLDER}\$R1"
    ${EndIf}
    FindNext $R0 $R1
  ${Loop}
  FindClose $R0
!macroend

; A store file of the data folder, with what saves and damage leave beside
; it. The names (PROFILE_FILE, DATA_FILE, MARKER_FILE, LOCK_FILE) and infixes
; (TEMPORARY_INFIX, DAMAGED_INFIX) are the engine's own, handed over by the
; build script.
!macro DeleteStoreFile NAME
  !insertmacro DeleteOwnFiles "${NAME}"
  !insertmacro DeleteOwnFiles "${NAME}${TEMPORARY_INFIX}*"
  !insertmacro DeleteOwnFiles "${NAME}${DAMAGED_INFIX}*"
!macroend

!macro RequireAdministrator
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP|MB_OK "${ZELVO_PRODUCT} is set up for every user of this computer, which needs administrator rights. Run this program as an administrator." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

Function .onInit
  !insertmacro RequireAdministrator
  SetShellVarContext all
  !insertmacro ZELVO_DATA_FOLDER_IS_LINKED $0
  ${If} $0 = 1
    MessageBox MB_ICONSTOP|MB_OK "${ZELVO_DATA_FOLDER} is a link to another place (a junction or symbolic link, which any user can make there). ${ZELVO_PRODUCT} is not set up through it: remove it, then run this program again." /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
FunctionEnd

Section "Zelvo"
  !insertmacro ZELVO_INSTALL
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${ZELVO_PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${ZELVO_COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\ZelvoTool.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !insertmacro RequireAdministrator
  ; The data folder is the one of all users (the kit leaves the context as
  ; it finds it).
  SetShellVarContext all
  StrCpy $RemoveData 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    StrCpy $RemoveData 1
  ${ElseIfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Remove the shared data folder as well? It holds the user profile and the data of every application that uses ${ZELVO_PRODUCT}; keep it if you will install ${ZELVO_PRODUCT} again." IDNO keep
    StrCpy $RemoveData 1
    keep:
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\uninstall.exe"
  !insertmacro ZELVO_UNINSTALL
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${If} $RemoveData == 1
    !insertmacro ZELVO_DATA_FOLDER_IS_LINKED $0
    ${If} $0 = 0
      !insertmacro DeleteStoreFile ${PROFILE_FILE}
      !insertmacro DeleteStoreFile ${DATA_FILE}
      !insertmacro DeleteStoreFile ${MARKER_FILE}
      !insertmacro DeleteOwnFiles ${LOCK_FILE}
      RMDir "${ZELVO_DATA_FOLDER}"
      RMDir "$APPDATA\${ZELVO_COMPANY}"
    ${Else}
      DetailPrint "${ZELVO_DATA_FOLDER} is a link to another place: nothing is deleted through it."
    ${EndIf}
  ${EndIf}
SectionEnd
