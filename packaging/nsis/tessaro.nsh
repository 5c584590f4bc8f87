; What Tessaro!'s installer does beyond CPack's NSIS template (packaging/packaging.cmake includes
; this file through CPACK_NSIS_DEFINES and calls the macros below).
;
; The Start-menu shortcut's AppUserModelID (the System.AppUserModel.ID property of the .lnk file):
; tessaro.exe gives its process the same identity when it starts (src/host/win/win_identity.h), and
; Windows shows a program's notifications and groups its taskbar button under a Start-menu
; shortcut only when the shortcut carries that identity. NSIS's CreateShortCut cannot set
; properties, so the shortcut it made is opened again through the shell's own link object, with
; the System plug-in that comes with NSIS: IPersistFile::Load, IPropertyStore::SetValue and Commit,
; IPersistFile::Save. The numbers after "->" are the methods' places in their interfaces (IUnknown
; takes 0 to 2). A failure leaves a working shortcut without the identity and is written to the
; installation log with its HRESULT.
;
; The tools folder (bin\tools): the program downloads yt-dlp, FFmpeg and Deno into it and updates
; yt-dlp there, so they are program files, and uninstalling removes them with the rest. An
; installer that replaces an older version runs that version's uninstaller with /KEEPTOOLS: the
; tools stay for the new version, which would otherwise download them again.

!include LogicLib.nsh

!define TESSARO_CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define TESSARO_IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define TESSARO_IID_IPersistFile "{0000010B-0000-0000-C000-000000000046}"
!define TESSARO_IID_IPropertyStore "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}"
; PKEY_AppUserModel_ID: this format identifier with property number 5.
!define TESSARO_FMTID_AppUserModel "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}"
!define TESSARO_CLSCTX_INPROC_SERVER 1
!define TESSARO_STGM_READWRITE 2
!define TESSARO_VT_LPWSTR 31

; In the Start-menu part of the installation: the shortcut NAME.lnk in the Start-menu folder gets
; the identity IDENTITY.
!macro TessaroSetStartMenuShortcutIdentity NAME IDENTITY
  Push `${IDENTITY}`
  Push `$SMPROGRAMS\$STARTMENU_FOLDER\${NAME}.lnk`
  Call TessaroSetShortcutIdentity
!macroend

; In: the shortcut on top of the stack, the identity below it. Out: nothing; registers kept.
Function TessaroSetShortcutIdentity
  Exch $0 ; the shortcut
  Exch
  Exch $1 ; the identity
  Push $2 ; IShellLinkW
  Push $3 ; IPersistFile
  Push $4 ; IPropertyStore
  Push $5 ; the identity as a CoTaskMem string, owned by the PROPVARIANT
  Push $6 ; PROPVARIANT
  Push $7 ; PROPERTYKEY
  Push $8 ; what failed
  Push $9 ; HRESULT
  StrCpy $2 0
  StrCpy $3 0
  StrCpy $4 0
  StrCpy $6 0
  StrCpy $7 0
  StrCpy $8 ""

  System::Call 'ole32::CoCreateInstance(g "${TESSARO_CLSID_ShellLink}", p 0, i ${TESSARO_CLSCTX_INPROC_SERVER}, g "${TESSARO_IID_IShellLinkW}", *p .r2) i .r9'
  ${If} $9 < 0
    StrCpy $8 "CoCreateInstance(CLSID_ShellLink)"
    Goto done
  ${EndIf}
  System::Call '$2->0(g "${TESSARO_IID_IPersistFile}", *p .r3) i .r9' ; QueryInterface
  ${If} $9 < 0
    StrCpy $8 "QueryInterface(IPersistFile)"
    Goto done
  ${EndIf}
  System::Call '$3->5(w r0, i ${TESSARO_STGM_READWRITE}) i .r9' ; IPersistFile::Load
  ${If} $9 < 0
    StrCpy $8 "IPersistFile::Load"
    Goto done
  ${EndIf}
  System::Call '$2->0(g "${TESSARO_IID_IPropertyStore}", *p .r4) i .r9' ; QueryInterface
  ${If} $9 < 0
    StrCpy $8 "QueryInterface(IPropertyStore)"
    Goto done
  ${EndIf}

  ; PROPVARIANT { VARTYPE vt; WORD reserved[3]; LPWSTR pwszVal; ... }: the union after the eight
  ; bytes is two pointers wide. PropVariantClear frees the string with CoTaskMemFree, so it is
  ; made with SHStrDupW, which allocates with CoTaskMemAlloc.
  System::Call 'shlwapi::SHStrDupW(w r1, *p .r5) i .r9'
  ${If} $9 < 0
    StrCpy $8 "SHStrDupW"
    Goto done
  ${EndIf}
  System::Call '*(&i2 ${TESSARO_VT_LPWSTR}, &i2 0, &i2 0, &i2 0, p r5, p 0) p .r6'
  System::Call '*(g "${TESSARO_FMTID_AppUserModel}", i 5) p .r7'
  System::Call '$4->6(p r7, p r6) i .r9' ; IPropertyStore::SetValue
  ${If} $9 < 0
    StrCpy $8 "IPropertyStore::SetValue"
    Goto done
  ${EndIf}
  System::Call '$4->7() i .r9' ; IPropertyStore::Commit
  ${If} $9 < 0
    StrCpy $8 "IPropertyStore::Commit"
    Goto done
  ${EndIf}
  System::Call '$3->6(w r0, i 1) i .r9' ; IPersistFile::Save(the shortcut, remember it)
  ${If} $9 < 0
    StrCpy $8 "IPersistFile::Save"
  ${EndIf}

done:
  ${If} $8 != ""
    DetailPrint "The shortcut $0 was not given the application identity $1: $8 failed (HRESULT $9)."
  ${EndIf}
  ${If} $6 != 0
    System::Call 'ole32::PropVariantClear(p r6)'
    System::Free $6
  ${EndIf}
  ${If} $7 != 0
    System::Free $7
  ${EndIf}
  ${If} $4 != 0
    System::Call '$4->2()' ; Release
  ${EndIf}
  ${If} $3 != 0
    System::Call '$3->2()'
  ${EndIf}
  ${If} $2 != 0
    System::Call '$2->2()'
  ${EndIf}
  Pop $9
  Pop $8
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; In the uninstaller, before the installed files are removed: the tools folder with whatever the
; program put there, unless the uninstaller was started with /KEEPTOOLS.
!include FileFunc.nsh

!macro TessaroRemoveProgramTools
  Push $0
  Push $1
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/KEEPTOOLS" $1
  ${If} ${Errors}
    RMDir /r "$INSTDIR\bin\tools"
  ${Else}
    DetailPrint "The tools in $INSTDIR\bin\tools are kept for the version that replaces this one."
  ${EndIf}
  Pop $1
  Pop $0
!macroend
