; An installer that calls the installed library through ZELVO_COMMAND many
; times: ADDDATA and GETDATA, ROUNDS rounds, then writes to OUTFILE.txt the
; last result and answer of each, whether Zelvo.dll is still loaded, and
; whether a value pushed before the rounds comes back from the stack (a
; wrong calling convention would have shifted it).
;   makensis -DZELVO_REDIST=<redist> -DZELVO_NSH=<zelvo.nsh> -DROUNDS=1000
;            -DOUTFILE=<rounds.exe> command_rounds.nsi
Unicode true
SilentInstall silent
RequestExecutionLevel admin
OutFile "${OUTFILE}"
!include "${ZELVO_NSH}"

Section
  Push "sentinel"
  StrCpy $7 0
  ${Do}
    !insertmacro ZELVO_COMMAND ADDDATA `datakey="Rounds",datastring="one, two"` $3 $4
    !insertmacro ZELVO_COMMAND GETDATA `datakey="rounds"` $5 $6
    IntOp $7 $7 + 1
  ${LoopUntil} $7 >= ${ROUNDS}
  System::Call 'kernel32::GetModuleHandleW(w "Zelvo.dll") p .r8'
  ${If} $8 P= 0
    StrCpy $8 unloaded
  ${Else}
    StrCpy $8 loaded
  ${EndIf}
  Pop $9
  FileOpen $0 "$EXEDIR\rounds.txt" w
  FileWrite $0 "$7 rounds|ADDDATA $3 [$4]|GETDATA $5 [$6]|$8|$9$\r$\n"
  FileClose $0
SectionEnd
