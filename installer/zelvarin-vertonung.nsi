; The installer of Zelvarin-Vertonung for Windows: per user, without
; administrator rights, into %LOCALAPPDATA%\Programs\Zelvarin-Vertonung.
; It adds the program's folder to the user's PATH, a Start menu folder,
; an entry in the installed apps and right-click commands on ".vok2" files
; (never touching the trainer's own association of ".vok2"). Built by
; scripts/windows.sh:
;   makensis -DVERSION=1.3 -DINHALT=<folder of the zip's files>
;            -DSUCHPFAD=<zv_suchpfad.exe> -DSYMBOL=<zelvarin.ico>
;            -DAUSGABE=<setup.exe> installer/zelvarin-vertonung.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"
!include "LogicLib.nsh"

!define NAME "Zelvarin-Vertonung"
!define EXE "Zelvarin-Vertonung.exe"
!define APPKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvarin-Vertonung"
!define MENUKEY "Software\Classes\SystemFileAssociations\.vok2\shell"

Name "${NAME} ${VERSION}"
OutFile "${AUSGABE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
; An update without /D= goes where the program is installed, also where
; an earlier installation was put elsewhere with /D=: one installation.
InstallDirRegKey HKCU "${APPKEY}" "InstallLocation"
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1031 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1031 "FileDescription" "${NAME} einrichten"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "GNU General Public License 3 oder später"

!define MUI_ABORTWARNING
!define MUI_ICON "${SYMBOL}"
!define MUI_UNICON "${SYMBOL}"
!define MUI_WELCOMEPAGE_TITLE "${NAME} ${VERSION} einrichten"
!define MUI_WELCOMEPAGE_TEXT "${NAME} spricht die Wörter der \
Vokabeldateien (.vok2) und verlinkt jede Aufnahme in der Bemerkung; die \
Lernergebnisse bleiben erhalten.$\r$\n$\r$\n\
Eingerichtet wird nur für das eigene Benutzerkonto, ohne \
Administratorrechte. Danach steht „Vertonen“ im Rechtsklick-Menü jeder \
.vok2-Datei.$\r$\n$\r$\n\
Weiter geht es mit „Weiter“."
!define MUI_FINISHPAGE_TITLE "${NAME} ist eingerichtet"
!define MUI_FINISHPAGE_TEXT "Eine .vok2-Datei rechts anklicken und \
„Vertonen“ wählen (unter Windows 11 in „Weitere Optionen anzeigen“)."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "${NAME} wird von diesem Computer \
deinstalliert. Die Vokabeldateien und die Aufnahmen daneben bleiben \
unverändert erhalten."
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

; The user's PATH is changed by a helper of our own (installer/
; suchpfad_main.cc), unpacked into the installer's temporary folder: it
; reads the value whole whatever its length, keeps its type, finds the
; folder in any spelling Windows resolves to it for that type, and on
; uninstalling takes out only that entry. A PATH it can't read (another
; type, no access) stays as it is: the learner is told how to start the
; program, and a silent run ends with status 4.
!macro Suchpfad UN BEFEHL
  !insertmacro Suchpfad_Fuer "${UN}" "${BEFEHL}" "$INSTDIR"
!macroend
!macro Suchpfad_Fuer UN BEFEHL ORDNER
  InitPluginsDir
  File "/oname=$PLUGINSDIR\suchpfad.exe" "${SUCHPFAD}"
  ExecWait '"$PLUGINSDIR\suchpfad.exe" ${BEFEHL} "${ORDNER}"' $0
  ${If} $0 != 0
    !if "${BEFEHL}" == "eintragen"
      DetailPrint "Der Suchpfad (PATH) bleibt unverändert."
      MessageBox MB_OK|MB_ICONINFORMATION "Der Suchpfad (PATH) dieses \
        Benutzerkontos lässt sich nicht lesen und bleibt unverändert.$\r$\n\
        $\r$\n${NAME} startet über das Rechtsklick-Menü einer \
        .vok2-Datei oder mit seinem vollen Pfad:$\r$\n${ORDNER}\${EXE}" \
        /SD IDOK
    !else
      DetailPrint "Der Suchpfad (PATH) bleibt unverändert; ein Eintrag \
        für ${ORDNER} darin kann von Hand entfernt werden."
    !endif
    SetErrorLevel 4
  ${EndIf}
!macroend

; An open window of the program (every Explorer run waits for Enter at
; its end) holds the .exe: it can't be replaced then. Asks to close it and
; tries again; a silent installation fails instead of keeping the old
; program.
!macro Laufendes_Programm UN
Function ${UN}Laufendes_Programm_Abwarten
  ${Do}
    ${IfNot} ${FileExists} "$INSTDIR\${EXE}"
      ${Break}
    ${EndIf}
    ClearErrors
    FileOpen $0 "$INSTDIR\${EXE}" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${NAME} läuft noch \
      (ein Fenster des Programms ist offen).$\r$\n$\r$\nBitte alle \
      Fenster von ${NAME} schließen und dann „Wiederholen“ wählen." \
      /SD IDCANCEL IDRETRY weiter
    SetErrorLevel 3
    Abort "${NAME} läuft noch; es wurde nichts verändert."
    weiter:
  ${Loop}
FunctionEnd
!macroend
!insertmacro Laufendes_Programm ""
!insertmacro Laufendes_Programm "un."

Section "Zelvarin-Vertonung"
  SetShellVarContext current
  Call Laufendes_Programm_Abwarten
  ; An installation in another folder (an update with another /D=)
  ; moves: the old folder's files and its PATH entry go; the commands and
  ; the apps entry are written anew below, for the new folder.
  ReadRegStr $R0 HKCU "${APPKEY}" "InstallLocation"
  ${If} $R0 != ""
  ${AndIf} $R0 != $INSTDIR
  ${AndIf} ${FileExists} "$R0\${EXE}"
    Delete "$R0\${EXE}"
    Delete "$R0\LIESMICH.txt"
    Delete "$R0\LIZENZ.txt"
    Delete "$R0\${NAME}-*-quelltext.tar.gz"
    RMDir /r "$R0\lizenzen"
    Delete "$R0\Deinstallieren.exe"
    RMDir "$R0"
    !insertmacro Suchpfad_Fuer "" "austragen" "$R0"
  ${EndIf}
  ; A version installed before is replaced: its commands go first, and
  ; its source archive (named by its version).
  Delete "$INSTDIR\${NAME}-*-quelltext.tar.gz"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonen"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonenLangsam"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonenLangsamOffline"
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

  ; The program's folder in the user's PATH, once.
  !insertmacro Suchpfad "" "eintragen"

  ; Right-click commands on .vok2 files.
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonen" "MUIVerb" "Vertonen"
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonen" "SubCommands" ""
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonen" "Icon" "$INSTDIR\${EXE}"
  !insertmacro Sprachen "ZelvarinVertonen" ""
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenOffline" "MUIVerb" "Vertonen ohne Internet"
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenOffline" "SubCommands" ""
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenOffline" "Icon" "$INSTDIR\${EXE}"
  !insertmacro Sprachen "ZelvarinVertonenOffline" " -s offline"
  ; Slow speech for beginners, online and offline.
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenLangsam" "MUIVerb" "Langsam vertonen"
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenLangsam" "SubCommands" ""
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenLangsam" "Icon" "$INSTDIR\${EXE}"
  !insertmacro Sprachen "ZelvarinVertonenLangsam" " -s langsam"
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenLangsamOffline" "MUIVerb" "Langsam vertonen ohne Internet"
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenLangsamOffline" "SubCommands" ""
  WriteRegStr HKCU "${MENUKEY}\ZelvarinVertonenLangsamOffline" "Icon" "$INSTDIR\${EXE}"
  !insertmacro Sprachen "ZelvarinVertonenLangsamOffline" " -s offline-langsam"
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
  Call un.Laufendes_Programm_Abwarten
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonen"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonenLangsam"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonenLangsamOffline"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinVertonenOffline"
  DeleteRegKey HKCU "${MENUKEY}\ZelvarinLinksEntfernen"
  DeleteRegKey /ifempty HKCU "${MENUKEY}"
  DeleteRegKey /ifempty HKCU "Software\Classes\SystemFileAssociations\.vok2"
  DeleteRegKey HKCU "${APPKEY}"

  !insertmacro Suchpfad "un." "austragen"

  Delete "$SMPROGRAMS\${NAME}\LIESMICH.lnk"
  Delete "$SMPROGRAMS\${NAME}\${NAME} deinstallieren.lnk"
  RMDir "$SMPROGRAMS\${NAME}"

  ; What the installer put there, one by one: a learner's file that
  ; ended up in this folder stays, and the folder with it.
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\LIESMICH.txt"
  Delete "$INSTDIR\LIZENZ.txt"
  ; The source archives of this version and of any it replaced.
  Delete "$INSTDIR\${NAME}-*-quelltext.tar.gz"
  RMDir /r "$INSTDIR\lizenzen"
  Delete "$INSTDIR\Deinstallieren.exe"
  RMDir "$INSTDIR"
  ; The program's own data: the recording cache and the unpacked voice.
  RMDir /r "$LOCALAPPDATA\${NAME}"
SectionEnd
