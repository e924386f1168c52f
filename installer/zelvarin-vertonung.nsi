; The installer of Zelvarin-Vertonung for Windows: per user, without
; administrator rights, into %LOCALAPPDATA%\Programs\Zelvarin-Vertonung.
; It adds the program's folder to the user's PATH, a Start menu folder,
; an entry in the installed apps and right-click commands on ".vok2" files
; (never touching the trainer's own association of ".vok2"). Built by
; scripts/windows.sh:
;   makensis -DVERSION=1.3 -DINHALT=<folder of the zip's files>
;            -DAUSGABE=<setup.exe> installer/zelvarin-vertonung.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "WinMessages.nsh"
!include "LogicLib.nsh"

!define NAME "Zelvarin-Vertonung"
!define EXE "Zelvarin-Vertonung.exe"
!define APPKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvarin-Vertonung"
!define MENUKEY "Software\Classes\SystemFileAssociations\.vok2\shell"

Name "${NAME} ${VERSION}"
OutFile "${AUSGABE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1031 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1031 "FileDescription" "${NAME} einrichten"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "GNU General Public License 3 oder später"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_TITLE "${NAME} ist eingerichtet"
!define MUI_FINISHPAGE_TEXT "So wird eine Vokabeldatei vertont:$\r$\n$\r$\n\
Im Explorer mit der rechten Maustaste auf die .vok2-Datei klicken und \
„Vertonen“ und die Sprache wählen (ohne Internet: „Vertonen ohne Internet“). \
Unter Windows 11 stehen diese Befehle unter „Weitere Optionen anzeigen“ \
(oder Umschalt+F10).$\r$\n$\r$\n\
In einer neu geöffneten Eingabeaufforderung geht auch \
Zelvarin-Vertonung -l fr $\"Lektion 1.vok2$\" in jedem Ordner.$\r$\n$\r$\n\
Mehr steht im LIESMICH."
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LIESMICH.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "LIESMICH anzeigen"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${INHALT}/LIZENZ.txt"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; One right-click command: key KEY under the menu entry PARENT, shown as
; TITLE, running the program with ARGS before the file.
!macro Befehl PARENT KEY TITLE ARGS
  WriteRegStr HKCU "${MENUKEY}\${PARENT}\shell\${KEY}" "MUIVerb" "${TITLE}"
  WriteRegStr HKCU "${MENUKEY}\${PARENT}\shell\${KEY}\command" "" \
    '"$INSTDIR\${EXE}" ${ARGS} "%1"'
!macroend

; The languages learners at German schools have, in one submenu.
!macro Sprachen PARENT EXTRA
  !insertmacro Befehl "${PARENT}" "1en" "Englisch" "-l en${EXTRA}"
  !insertmacro Befehl "${PARENT}" "2fr" "Französisch" "-l fr${EXTRA}"
  !insertmacro Befehl "${PARENT}" "3es" "Spanisch" "-l es${EXTRA}"
  !insertmacro Befehl "${PARENT}" "4it" "Italienisch" "-l it${EXTRA}"
  !insertmacro Befehl "${PARENT}" "5la" "Latein" "-l la${EXTRA}"
  !insertmacro Befehl "${PARENT}" "6ru" "Russisch" "-l ru${EXTRA}"
  !insertmacro Befehl "${PARENT}" "7de" "Deutsch" "-l de${EXTRA}"
!macroend

; Reads the user's PATH into $0 and sets $1 to "1" where it can be
; changed without loss: read whole (a value longer than this installer's
; strings would come back empty or cut, and writing that would lose the
; learner's own entries), or not there at all, with room for the folder.
!macro Pfad_Lesen UN
Function ${UN}Pfad_Lesen
  StrCpy $1 "0"
  ClearErrors
  ReadRegStr $0 HKCU "Environment" "Path"
  ${If} ${Errors}
    StrCpy $0 ""
    StrCpy $1 "1"
    StrCpy $2 0
    ${Do}
      EnumRegValue $3 HKCU "Environment" $2
      ${If} $3 == ""
        ${Break}
      ${EndIf}
      ${If} $3 == "Path"
        StrCpy $1 "0"
      ${EndIf}
      IntOp $2 $2 + 1
    ${Loop}
  ${Else}
    StrLen $2 $0
    StrLen $3 $INSTDIR
    IntOp $2 $2 + $3
    ${If} $2 < 1000
      StrCpy $1 "1"
    ${EndIf}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro Pfad_Lesen ""
!insertmacro Pfad_Lesen "un."

Section "Zelvarin-Vertonung"
  SetShellVarContext current
  ; A version installed before is replaced: its commands go first.
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonen"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonenOffline"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinLinksEntfernen"
  RMDir /r "$INSTDIR\lizenzen"

  SetOutPath "$INSTDIR"
  File /r "${INHALT}/*"
  WriteUninstaller "$INSTDIR\Deinstallieren.exe"

  CreateDirectory "$SMPROGRAMS\${NAME}"
  CreateShortcut "$SMPROGRAMS\${NAME}\LIESMICH.lnk" "$INSTDIR\LIESMICH.txt"
  CreateShortcut "$SMPROGRAMS\${NAME}\${NAME} deinstallieren.lnk" \
    "$INSTDIR\Deinstallieren.exe"

  ; The program's folder in the user's PATH, once; a PATH too long to be
  ; changed safely stays as it is.
  Call Pfad_Lesen
  ${If} $1 == "1"
    ${WordAdd} "$0" ";" "+$INSTDIR" $1
    WriteRegExpandStr HKCU "Environment" "Path" "$1"
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${Else}
    DetailPrint "Der Suchpfad (PATH) ist zu lang und bleibt unverändert; \
      das Programm steht in $INSTDIR."
  ${EndIf}

  ; Right-click commands on .vok2 files.
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonen" "MUIVerb" "Vertonen"
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonen" "SubCommands" ""
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonen" "Icon" "$INSTDIR\${EXE}"
  !insertmacro Sprachen "ZelvarinVertonen" ""
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenOffline" "MUIVerb" "Vertonen ohne Internet"
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenOffline" "SubCommands" ""
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenOffline" "Icon" "$INSTDIR\${EXE}"
  !insertmacro Sprachen "ZelvarinVertonenOffline" " -s offline"
  WriteRegStr HKCU "${MENUKEY}\ZelvarinLinksEntfernen" "MUIVerb" "Vertonungslinks entfernen"
  WriteRegStr HKCU "${MENUKEY}\ZelvarinLinksEntfernen" "Icon" "$INSTDIR\${EXE}"
  WriteRegStr HKCU "${MENUKEY}\ZelvarinLinksEntfernen\command" "" \
    '"$INSTDIR\${EXE}" -r "%1"'

  ; The entry in the installed apps.
  ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
  WriteRegStr HKCU "${APPKEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${APPKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${APPKEY}" "Publisher" "${NAME}"
  WriteRegStr HKCU "${APPKEY}" "DisplayIcon" "$INSTDIR\${EXE}"
  WriteRegStr HKCU "${APPKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${APPKEY}" "UninstallString" '"$INSTDIR\Deinstallieren.exe"'
  WriteRegStr HKCU "${APPKEY}" "QuietUninstallString" '"$INSTDIR\Deinstallieren.exe" /S'
  WriteRegDWORD HKCU "${APPKEY}" "EstimatedSize" $2
  WriteRegDWORD HKCU "${APPKEY}" "NoModify" 1
  WriteRegDWORD HKCU "${APPKEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonen"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonenOffline"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinLinksEntfernen"
  DeleteRegKey /ifempty HKCU "${MENUKEY}"
  DeleteRegKey /ifempty HKCU "Software\Classes\SystemFileAssociations\.vok2"
  DeleteRegKey HKCU "${APPKEY}"

  Call un.Pfad_Lesen
  ${If} $1 == "1"
    ${un.WordAdd} "$0" ";" "-$INSTDIR" $1
    WriteRegExpandStr HKCU "Environment" "Path" "$1"
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}

  Delete "$SMPROGRAMS\${NAME}\LIESMICH.lnk"
  Delete "$SMPROGRAMS\${NAME}\${NAME} deinstallieren.lnk"
  RMDir "$SMPROGRAMS\${NAME}"

  ; What the installer put there, one by one: a learner's file that
  ; ended up in this folder stays, and the folder with it.
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\LIESMICH.txt"
  Delete "$INSTDIR\LIZENZ.txt"
  Delete "$INSTDIR\${NAME}-${VERSION}-quelltext.tar.gz"
  RMDir /r "$INSTDIR\lizenzen"
  Delete "$INSTDIR\Deinstallieren.exe"
  RMDir "$INSTDIR"
  ; The program's own data: the recording cache and the unpacked voice.
  RMDir /r "$LOCALAPPDATA\${NAME}"
SectionEnd
