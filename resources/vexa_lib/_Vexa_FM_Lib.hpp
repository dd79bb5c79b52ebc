// C++Builder header of the Delphi unit _Vexa_FM_Lib, laid out as the IDE's
// header generator writes it; the IDE writes it anew when it compiles the unit.

// (DO NOT EDIT: machine generated header) '_Vexa_FM_Lib.pas' rev: 26.00 (Windows)

#ifndef _Vexa_fm_libHPP
#define _Vexa_fm_libHPP

#pragma delphiheader begin
#pragma option push
#pragma option -w-      // All warnings off
#pragma option -Vx      // Zero-length empty class member
#pragma pack(push,8)
#include <System.hpp>	// Pascal unit
#include <SysInit.hpp>	// Pascal unit
#include <System.SysUtils.hpp>	// Pascal unit
#include <System.Types.hpp>	// Pascal unit
#include <System.UITypes.hpp>	// Pascal unit
#include <System.Classes.hpp>	// Pascal unit
#include <System.Variants.hpp>	// Pascal unit
#include <FMX.Types.hpp>	// Pascal unit
#include <FMX.Controls.hpp>	// Pascal unit
#include <FMX.Forms.hpp>	// Pascal unit
#include <FMX.Dialogs.hpp>	// Pascal unit
#include <FMX.Platform.hpp>	// Pascal unit

//-- user supplied -----------------------------------------------------------

namespace _Vexa_fm_lib
{
//-- type declarations -------------------------------------------------------
//-- var, const, procedure ---------------------------------------------------
extern DELPHI_PACKAGE System::Uitypes::TCursor Vexa_Global_Cursor;
extern DELPHI_PACKAGE Fmx::Platform::_di_IFMXCursorService CursorService;
extern DELPHI_PACKAGE void __fastcall Screen_Cursor_crHourGlass(void);
extern DELPHI_PACKAGE void __fastcall Screen_Cursor_crDefault(void);
extern DELPHI_PACKAGE int __fastcall Screen_MonitorCount(void);
extern DELPHI_PACKAGE System::UnicodeString __fastcall Application_ExeName(void);
extern DELPHI_PACKAGE float __fastcall Screen_Width(void);
extern DELPHI_PACKAGE float __fastcall Screen_Height(void);
extern DELPHI_PACKAGE int __fastcall Application_MessageBox(System::UnicodeString sText, System::UnicodeString sTitle,
	System::Uitypes::TMsgDlgType iMsgDlgType,
	System::Uitypes::TMsgDlgButtons iMsgDlgButtons);
}	/* namespace _Vexa_fm_lib */
#if !defined(DELPHIHEADER_NO_IMPLICIT_NAMESPACE_USE) && !defined(NO_USING_NAMESPACE__VEXA_FM_LIB)
using namespace _Vexa_fm_lib;
#endif
#pragma pack(pop)
#pragma option pop

#pragma delphiheader end.
//-- end unit ----------------------------------------------------------------
#endif	// _Vexa_fm_libHPP
