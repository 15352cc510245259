; An application's setup program that brings Zelvo with it, as every
; application of the family does: built from the SDK as it stands,
;   makensis example\app-setup.nsi
; or with a name and a file of its own:
;   makensis -DAPP_NAME="Orvane Draw" -DOUTFILE=draw-setup.exe example\app-setup.nsi
; Installed and removed like any other program; Zelvo's files stay as long
; as any application that uses them is installed.

Unicode true

!ifndef APP_NAME
  !define APP_NAME "Example Application"
!endif
!ifndef OUTFILE
  !define OUTFILE "example-app-setup.exe"
!endif
!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_NAME}"

; The SDK's redistributable files, relative to this script.
!define ZELVO_REDIST "..\redist"
; Counted once as a user of Zelvo's files, however often it is installed again.
!define ZELVO_APPLICATION_KEY "${APP_KEY}"
!include "..\nsis\zelvo.nsh"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${APP_NAME}"
RequestExecutionLevel admin

Page instfiles
UninstPage instfiles

Section "${APP_NAME}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The application's own files go here.

  !insertmacro ZELVO_INSTALL
  ; The kit leaves $OUTDIR, the shell folders' context and the registry view
  ; as they were: the application's own files still go to $INSTDIR (this
  ; script stands for them here).
  File "/oname=app-setup.nsi" "${__FILE__}"

  ; The application's first entry in the shared store.
  !insertmacro ZELVO_COMMAND ADDDATA `datakey="${APP_NAME}",datastring="installed"` $0 $1
  ${If} $0 != 0
    DetailPrint "Zelvo answered $0 to ADDDATA."
  ${EndIf}

  WriteRegStr HKLM "${APP_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKLM "${APP_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${APP_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'

  ; A file in use is replaced at the next restart: offer it (silently, not).
  ${If} ${RebootFlag}
    MessageBox MB_YESNO|MB_ICONQUESTION "Files in use are replaced when Windows restarts. Restart now?" /SD IDNO IDNO +2
    Reboot
  ${EndIf}
SectionEnd

Section "Uninstall"
  ; The application's entry goes; the store and the profile stay.
  !insertmacro ZELVO_COMMAND DELDATA `datakey="${APP_NAME}",datastring="installed"` $0 $1
  !insertmacro ZELVO_UNINSTALL
  Delete "$INSTDIR\app-setup.nsi"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${APP_KEY}"
SectionEnd
