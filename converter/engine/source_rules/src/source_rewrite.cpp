// The source rewrite rules as one ordered table, and the interpreter that applies it to each line of a unit.
#include "vexa/engine/source_rewrite.h"

#include <vector>

#include "vexa/engine/text_utils.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

namespace {

using enum RuleUnit;
using enum RuleGate;
using enum RuleTest;

// C++ rows write "::" for scoped names and "()" after the parameterless
// routines of the library unit: C++ neither accepts "." as a scope nor calls
// a function named without its parentheses. A rule that applies to both
// languages but needs a C++ spelling is written once per language under its
// one number.
// clang-format off
constexpr SourceRule kRules[] = {
    {1, D, None, Is, "Screen.Cursor := crHourGlass;", {}, "Screen_Cursor_crHourGlass;"},
    {2, C, None, Is, "Screen->Cursor = crHourGlass;", {}, "Screen_Cursor_crHourGlass();"},
    {3, D, None, Is, "Screen.Cursor := crDefault;", {}, "Screen_Cursor_crDefault;"},
    {4, C, None, Is, "Screen->Cursor = crDefault;", {}, "Screen_Cursor_crDefault();"},
    {5, D, None, Contains, "SCREEN.MONITORCOUNT", "Screen.MonitorCount)", "Screen_MonitorCount)"},
    {6, C, None, Contains, "SCREEN->MONITORCOUNT", "SCREEN->MONITORCOUNT)", "Screen_MonitorCount())"},
    {7, D, None, StartsWith, "FindFirst(", {}, "System.SysUtils.FindFirst("},
    {8, C, None, StartsWith, "FindFirst(", {}, "System::Sysutils::FindFirst("},
    {9, D, None, StartsWith, "FindNext(", {}, "System.SysUtils.FindNext("},
    {10, C, None, StartsWith, "FindNext(", {}, "System::Sysutils::FindNext("},
    {11, D, None, StartsWith, "FindClose(", {}, "System.SysUtils.FindClose("},
    {12, C, None, StartsWith, "FindClose(", {}, "System::Sysutils::FindClose("},
    {13, D, None, StartsWith, "SysUtils.FindClose(", {}, "System.SysUtils.FindClose("},
    {14, C, None, StartsWith, "Sysutils::FindClose(", {}, "System::Sysutils::FindClose("},
    {15, D, None, Is, "Application.BringToFront;", {}, "//*** Application.BringToFront;"},
    {16, C, None, Is, "Application->BringToFront();", {}, "//*** Application->BringToFront();"},
    {17, D, None, Is, "Application.ShowMainForm := False;", {}, "//*** Application.ShowMainForm := False;"},
    {18, C, None, Is, "Application->ShowMainForm", {}, "//*** Application->ShowMainForm"},
    {19, D, None, StartsWith, "DeleteFile(", {}, "System.SysUtils.DeleteFile("},
    {20, D, None, Contains, " DELETEFILE(", "DeleteFile(", "System.SysUtils.DeleteFile("},
    {21, D, None, Is, "Beep;", {}, "System.SysUtils.Beep;"},
    {22, D, None, Contains, "SYSUTILS.TIME", {}, "System.SysUtils.Time"},

    // Caption, Checked, Top and Left. After Caption and Checked the blank of
    // the line stays and the new name brings one more.
    {23, D, None, Contains, ".CAPTION ", ".CAPTION", ".Text "},
    {24, C, None, Contains, "->CAPTION ", "->CAPTION", "->Text "},
    {25, D, None, Contains, ".CAPTION:=", {}, ".Text:="},
    {26, C, None, Contains, "->CAPTION=", {}, "->Text="},
    {27, D, None, Contains, ".CAPTION=", {}, ".Text="},
    {28, D, None, Contains, ".CAPTION+", {}, ".Text+"},
    {29, C, None, Contains, "->CAPTION+", {}, "->Text+"},
    {30, D, None, Contains, ".CAPTION)", {}, ".Text)"},
    {31, C, None, Contains, "->CAPTION)", {}, "->Text)"},
    {32, D, NoDpf, Contains, ".CHECKED ", ".CHECKED", ".IsChecked "},
    {33, C, NoDpf, Contains, "->CHECKED ", "->CHECKED", "->IsChecked "},
    {34, D, NoDpf, Contains, ".CHECKED:=", {}, ".IsChecked:="},
    {35, C, NoDpf, Contains, "->CHECKED=", {}, "->IsChecked="},
    {36, D, NoDpf, Contains, ".CHECKED=", {}, ".IsChecked="},
    {37, D, NoDpf, Contains, ".CHECKED+", {}, ".IsChecked+"},
    {38, C, NoDpf, Contains, "->CHECKED+", {}, "->IsChecked+"},
    {39, D, NoDpf, Contains, ".CHECKED)", {}, ".IsChecked)"},
    {40, C, NoDpf, Contains, "->CHECKED)", {}, "->IsChecked)"},
    {41, D, NoDpf, Contains, ".CHECKED;", {}, ".IsChecked;"},
    {42, C, NoDpf, Contains, "->CHECKED;", {}, "->IsChecked;"},
    {43, D, None, Contains, ".TOP ", {}, ".Position.Y "},
    {44, C, None, Contains, "->TOP ", {}, "->Position->Y "},
    {45, D, None, Contains, ".TOP;", {}, ".Position.Y;"},
    {46, C, None, Contains, "->TOP;", {}, "->Position->Y;"},
    {47, D, None, Contains, ".TOP+", {}, ".Position.Y+"},
    {48, C, None, Contains, "->TOP+", {}, "->Position->Y+"},
    {49, D, None, Contains, ".TOP-", {}, ".Position.Y-"},
    {50, C, None, Contains, "->TOP-", {}, "->Position->Y-"},
    {51, D, None, Contains, ".TOP)", {}, ".Position.Y)"},
    {52, C, None, Contains, "->TOP)", {}, "->Position->Y)"},
    {53, D, None, Contains, ".TOP:", {}, ".Position.Y:"},
    {54, C, None, Contains, "->TOP:", {}, "->Position->Y:"},
    {55, D, None, Contains, ".LEFT ", {}, ".Position.X "},
    {56, C, None, Contains, "->LEFT ", {}, "->Position->X "},
    {57, D, None, Contains, ".LEFT;", {}, ".Position.X;"},
    {58, C, None, Contains, "->LEFT;", {}, "->Position->X;"},
    {59, D, None, Contains, ".LEFT+", {}, ".Position.X+"},
    {60, C, None, Contains, "->LEFT+", {}, "->Position->X+"},
    {61, D, None, Contains, ".LEFT-", {}, ".Position.X-"},
    {62, C, None, Contains, "->LEFT-", {}, "->Position->X-"},
    {63, D, None, Contains, ".LEFT)", {}, ".Position.X)"},
    {64, C, None, Contains, "->LEFT)", {}, "->Position->X)"},
    {65, D, None, Contains, ".LEFT:", {}, ".Position.X:"},
    {66, C, None, Contains, "->LEFT:", {}, "->Position->X:"},

    {67, D, None, Contains, "APPLICATION.EXENAME", {}, "Application_ExeName"},
    {68, C, None, Contains, "APPLICATION->EXENAME", {}, "Application_ExeName()"},
    {69, D, None, Contains, "SCREEN.WIDTH", {}, "Screen_Width"},
    {70, C, None, Contains, "SCREEN->WIDTH", {}, "Screen_Width()"},
    {71, D, None, Contains, "INTTOSTR(SCREEN_WIDTH)", {}, "FloatToStr(Screen_Width)"},
    {71, C, None, Contains, "INTTOSTR(SCREEN_WIDTH())", {}, "FloatToStr(Screen_Width())"},
    {72, D, None, Contains, "SCREEN.HEIGHT", {}, "Screen_Height"},
    {73, C, None, Contains, "SCREEN->HEIGHT", {}, "Screen_Height()"},
    {74, D, None, Contains, "INTTOSTR(SCREEN_HEIGHT)", {}, "FloatToStr(Screen_Height)"},
    {74, C, None, Contains, "INTTOSTR(SCREEN_HEIGHT())", {}, "FloatToStr(Screen_Height())"},
    {75, D, None, Contains, "[FSBOLD]", {}, "[TFontStyle.fsBold]"},
    {76, D, None, Contains, "[FSUNDERLINE]", {}, "[TFontStyle.fsUnderline]"},
    {77, D, None, Contains, "[FSSTRIKEOUT]", {}, "[TFontStyle.fsStrikeOut]"},
    {78, D, None, Contains, "[FSBOLD,FSUNDERLINE]", {}, "[TFontStyle.fsBold,TFontStyle.fsUnderline]"},
    {79, D, None, Contains, "APPLICATION.MESSAGEBOX(", {}, "Application_MessageBox("},
    {80, C, None, Contains, "APPLICATION->MESSAGEBOX(", {}, "Application_MessageBox("},

    // C++ message boxes with a text from c_str() and one flag combination.
    {81, C, None, Contains, ".C_STR(), MB_OK | MB_ICONWARNING)", {},
     ".c_str(),  TMsgDlgType::mtWarning ,TMsgDlgButtons() << TMsgDlgBtn::mbOK )"},
    {82, C, None, Contains, ".C_STR(), MB_OK | MB_ICONQUESTION)", {},
     ".c_str(),  TMsgDlgType::mtConfirmation ,TMsgDlgButtons() << TMsgDlgBtn::mbOK )"},
    {83, C, None, Contains, ".C_STR(), MB_OK | MB_ICONINFORMATION)", {},
     ".c_str(),  TMsgDlgType::mtInformation ,TMsgDlgButtons() << TMsgDlgBtn::mbOK )"},
    {84, C, None, Contains, ".C_STR(), MB_OK | MB_ICONERROR)", {},
     ".c_str(),  TMsgDlgType::mtError ,TMsgDlgButtons() << TMsgDlgBtn::mbOK )"},
    {85, C, None, Contains, ".C_STR(), MB_YESNO | MB_ICONWARNING)", {},
     ".c_str(),  TMsgDlgType::mtWarning ,TMsgDlgButtons() << TMsgDlgBtn::mbYes<< TMsgDlgBtn::mbNo )"},
    {86, C, None, Contains, ".C_STR(), MB_YESNO | MB_ICONQUESTION)", {},
     ".c_str(),  TMsgDlgType::mtConfirmation ,TMsgDlgButtons() << TMsgDlgBtn::mbYes<< TMsgDlgBtn::mbNo )"},
    {87, C, None, Contains, ".C_STR(), MB_YESNO | MB_ICONINFORMATION)", {},
     ".c_str(),  TMsgDlgType::mtInformation ,TMsgDlgButtons() << TMsgDlgBtn::mbYes<< TMsgDlgBtn::mbNo )"},
    {88, C, None, Contains, ".C_STR(), MB_YESNO | MB_ICONERROR)", {},
     ".c_str(),  TMsgDlgType::mtError ,TMsgDlgButtons() << TMsgDlgBtn::mbYes<< TMsgDlgBtn::mbNo )"},

    // Message-box flags into message-dialog types and button sets.
    {89, D, None, Contains, "MB_ICONWARNING", {}, "TMsgDlgType.mtWarning"},
    {89, C, None, Contains, "MB_ICONWARNING", {}, "TMsgDlgType::mtWarning"},
    {90, D, None, Contains, "MB_ICONERROR", {}, "TMsgDlgType.mtError"},
    {90, C, None, Contains, "MB_ICONERROR", {}, "TMsgDlgType::mtError"},
    {91, D, None, Contains, "MB_ICONINFORMATION", {}, "TMsgDlgType.mtInformation"},
    {91, C, None, Contains, "MB_ICONINFORMATION", {}, "TMsgDlgType::mtInformation"},
    {92, D, None, Contains, "MB_ICONQUESTION", {}, "TMsgDlgType.mtConfirmation"},
    {92, C, None, Contains, "MB_ICONQUESTION", {}, "TMsgDlgType::mtConfirmation"},
    {93, D, None, Contains, "+MB_OKCANCEL", {}, ",[TMsgDlgBtn.mbOK,TMsgDlgBtn.mbCancel]"},
    {94, C, None, Contains, "<<MB_OKCANCEL", {}, ",TMsgDlgBtn::mbOK << TMsgDlgBtn::mbCancel"},
    {95, D, None, Contains, "+MB_OK", {}, ",[TMsgDlgBtn.mbOK]"},
    {96, C, None, Contains, "<<MB_OK", {}, ",<<TMsgDlgBtn::mbOK"},
    {97, D, None, Contains, "+MB_ABORTRETRYIGNORE", {},
     ",[TMsgDlgBtn.mbAbort,TMsgDlgBtn.mbRetry,TMsgDlgBtn.mbIgnore]"},
    {98, C, None, Contains, "<<MB_ABORTRETRYIGNORE", {},
     ",<<TMsgDlgBtn::mbAbort << TMsgDlgBtn::mbRetry << TMsgDlgBtn::mbIgnore"},
    {99, D, None, Contains, "+MB_YESNOCANCEL", {}, ",[TMsgDlgBtn.mbYes,TMsgDlgBtn.mbNo,TMsgDlgBtn.mbCancel]"},
    {100, C, None, Contains, "<<MB_YESNOCANCEL", {},
     ",<< TMsgDlgBtn::mbYes << TMsgDlgBtn::mbNo << TMsgDlgBtn::mbCancel"},
    {101, D, None, Contains, "+MB_YESNO", {}, ",[TMsgDlgBtn.mbYes,TMsgDlgBtn.mbNo]"},
    {102, C, None, Contains, "<<MB_YESNO", {}, ",<< TMsgDlgBtn::mbYes << TMsgDlgBtn::mbNo"},
    {103, D, None, Contains, "+MB_RETRYCANCEL", {}, ",[TMsgDlgBtn.mbRetry,TMsgDlgBtn.mbCancel]"},
    {104, C, None, Contains, "<<MB_RETRYCANCEL", {}, ",<< TMsgDlgBtn::mbRetry << TMsgDlgBtn::mbCancel"},
    {105, D, None, Contains, "+ MB_OKCANCEL", {}, ",[TMsgDlgBtn.mbOK,TMsgDlgBtn.mbCancel]"},
    {106, C, None, Contains, "<< MB_OKCANCEL", {}, ",<< TMsgDlgBtn::mbOK << TMsgDlgBtn::mbCancel"},
    {107, D, None, Contains, "+ MB_OK", {}, ",[TMsgDlgBtn.mbOK]"},
    {108, C, None, Contains, "<< MB_OK", {}, ",<< TMsgDlgBtn::mbOK"},
    {109, D, None, Contains, "+ MB_ABORTRETRYIGNORE", {},
     ",[TMsgDlgBtn.mbAbort,TMsgDlgBtn.mbRetry,TMsgDlgBtn.mbIgnore]"},
    {110, C, None, Contains, "<< MB_ABORTRETRYIGNORE", {},
     ",<< TMsgDlgBtn::mbAbort << TMsgDlgBtn::mbRetry << TMsgDlgBtn::mbIgnore"},
    {111, D, None, Contains, "+ MB_YESNOCANCEL", {}, ",[TMsgDlgBtn.mbYes,TMsgDlgBtn.mbNo,TMsgDlgBtn.mbCancel]"},
    {112, C, None, Contains, "<< MB_YESNOCANCEL", {},
     ",<< TMsgDlgBtn::mbYes << TMsgDlgBtn::mbNo << TMsgDlgBtn::mbCancel"},
    {113, D, None, Contains, "+ MB_YESNO", {}, ",[TMsgDlgBtn.mbYes,TMsgDlgBtn.mbNo]"},
    {114, C, None, Contains, "<< MB_YESNO", {}, ",TMsgDlgBtn::mbYes << TMsgDlgBtn::mbNo"},
    {115, D, None, Contains, "+ MB_RETRYCANCEL", {}, ",[TMsgDlgBtn.mbRetry,TMsgDlgBtn.mbCancel]"},
    {116, C, None, Contains, "<< MB_RETRYCANCEL", {}, ",<< TMsgDlgBtn::mbRetry << TMsgDlgBtn::mbCancel"},
    {117, D, None, Contains, ", MB_OK)", {}, ",TMsgDlgType.mtInformation,[TMsgDlgBtn.mbOK])"},
    {118, D, None, Contains, "MTCONFIRMATION,", {}, "TMsgDlgType.mtConfirmation,"},
    {119, D, None, Contains, "MTERROR,", {}, "TMsgDlgType.mtError,"},
    {120, D, None, Contains, "MTWARNING,", {}, "TMsgDlgType.mtWarning,"},
    {121, D, None, Contains, ",MTINFORMATION,", {}, ",TMsgDlgType.mtInformation,"},
    {122, D, None, Contains, ", MTINFORMATION,", {}, ", TMsgDlgType.mtInformation,"},
    // Button names are matched as words, so that every button of a set
    // gets its scope whatever stands around it ("<< mbYes << mbNo)",
    // "[mbOK, mbCancel]"); a name that already has a scope keeps it.
    {123, D, None, Word, "MBYES", {}, "TMsgDlgBtn.mbYes"},
    {125, C, None, Word, "MBYES", {}, "TMsgDlgBtn::mbYes"},
    {126, D, None, Word, "MBNO", {}, "TMsgDlgBtn.mbNo"},
    {129, C, None, Word, "MBNO", {}, "TMsgDlgBtn::mbNo"},
    {131, D, None, Word, "MBOK", {}, "TMsgDlgBtn.mbOk"},
    {132, C, None, Word, "MBOK", {}, "TMsgDlgBtn::mbOK"},
    {133, D, None, Word, "MBCANCEL", {}, "TMsgDlgBtn.mbCancel"},
    {134, C, None, Word, "MBCANCEL", {}, "TMsgDlgBtn::mbCancel"},
    {136, Both, None, Contains, "TMSGDLGTYPE.TMSGDLGTYPE.", {}, "TMsgDlgType."},
    {137, D, None, Mark, "TSTYLEMANAGER.SETSTYLE(", {}, {}},
    {138, C, None, Mark, "TSTYLEMANAGER->SETSTYLE(", {}, {}},

    // Windows virtual keys into FireMonkey key constants. There is no rule
    // past F9: "VK_F1" and "VK_F2" also turn "VK_F10" to "VK_F24", whose
    // further digits stay in place.
    {139, Both, None, Contains, "VK_LBUTTON", {}, "vkLButton"},
    {140, Both, None, Contains, "VK_RBUTTON", {}, "vkRButton"},
    {141, Both, None, Contains, "VK_CANCEL", {}, "vkCancel"},
    {142, Both, None, Contains, "VK_MBUTTON", {}, "vkMButton"},
    {143, Both, None, Contains, "VK_XBUTTON1", {}, "vkXButton1"},
    {144, Both, None, Contains, "VK_XBUTTON2", {}, "vkXButton2"},
    {145, Both, None, Contains, "VK_BACK", {}, "vkBack"},
    {146, Both, None, Contains, "VK_TAB", {}, "vkTab"},
    {147, Both, None, Contains, "VK_CLEAR", {}, "vkClear"},
    {148, Both, None, Contains, "VK_RETURN", {}, "vkReturn"},
    {149, Both, None, Contains, "VK_SHIFT", {}, "vkShift"},
    {150, Both, None, Contains, "VK_CONTROL", {}, "vkControl"},
    {151, Both, None, Contains, "VK_MENU", {}, "vkMenu"},
    {152, Both, None, Contains, "VK_PAUSE", {}, "vkPause"},
    {153, Both, None, Contains, "VK_CAPITAL", {}, "vkCapital"},
    {154, Both, None, Contains, "VK_KANA", {}, "vkKana"},
    {155, Both, None, Contains, "VK_HANGUL", {}, "vkHangul"},
    {156, Both, None, Contains, "VK_JUNJA", {}, "vkJunja"},
    {157, Both, None, Contains, "VK_FINAL", {}, "vkFinal"},
    {158, Both, None, Contains, "VK_HANJA", {}, "vkHanja"},
    {159, Both, None, Contains, "VK_KANJI", {}, "vkKanji"},
    {160, Both, None, Contains, "VK_CONVERT", {}, "vkConvert"},
    {161, Both, None, Contains, "VK_NONCONVERT", {}, "vkNonConvert"},
    {162, Both, None, Contains, "VK_ACCEPT", {}, "vkAccept"},
    {163, Both, None, Contains, "VK_MODECHANGE", {}, "vkModeChange"},
    {164, Both, None, Contains, "VK_ESCAPE", {}, "vkEscape"},
    {165, Both, None, Contains, "VK_SPACE", {}, "vkSpace"},
    {166, Both, None, Contains, "VK_PRIOR", {}, "vkPrior"},
    {167, Both, None, Contains, "VK_NEXT", {}, "vkNext"},
    {168, Both, None, Contains, "VK_END", {}, "vkEnd"},
    {169, Both, None, Contains, "VK_HOME", {}, "vkHome"},
    {170, Both, None, Contains, "VK_LEFT", {}, "vkLeft"},
    {171, Both, None, Contains, "VK_UP", {}, "vkUp"},
    {172, Both, None, Contains, "VK_RIGHT", {}, "vkRight"},
    {173, Both, None, Contains, "VK_DOWN", {}, "vkDown"},
    {174, Both, None, Contains, "VK_SELECT", {}, "vkSelect"},
    {175, Both, None, Contains, "VK_PRINT", {}, "vkPrint"},
    {176, Both, None, Contains, "VK_EXECUTE", {}, "vkExecute"},
    {177, Both, None, Contains, "VK_SNAPSHOT", {}, "vkSnapShot"},
    {178, Both, None, Contains, "VK_INSERT", {}, "vkInsert"},
    {179, Both, None, Contains, "VK_DELETE", {}, "vkDelete"},
    {180, Both, None, Contains, "VK_HELP", {}, "vkHelp"},
    {181, Both, None, Contains, "VK_LWIN", {}, "vkLWin"},
    {182, Both, None, Contains, "VK_RWIN", {}, "vkRWin"},
    {183, Both, None, Contains, "VK_APPS", {}, "vkApps"},
    {184, Both, None, Contains, "VK_SLEEP", {}, "vkSleep"},
    {185, Both, None, Contains, "VK_NUMPAD0", {}, "vkNumpad0"},
    {186, Both, None, Contains, "VK_NUMPAD1", {}, "vkNumpad1"},
    {187, Both, None, Contains, "VK_NUMPAD2", {}, "vkNumpad2"},
    {188, Both, None, Contains, "VK_NUMPAD3", {}, "vkNumpad3"},
    {189, Both, None, Contains, "VK_NUMPAD4", {}, "vkNumpad4"},
    {190, Both, None, Contains, "VK_NUMPAD5", {}, "vkNumpad5"},
    {191, Both, None, Contains, "VK_NUMPAD6", {}, "vkNumpad6"},
    {192, Both, None, Contains, "VK_NUMPAD7", {}, "vkNumpad7"},
    {193, Both, None, Contains, "VK_NUMPAD8", {}, "vkNumpad8"},
    {194, Both, None, Contains, "VK_NUMPAD9", {}, "vkNumpad9"},
    {195, Both, None, Contains, "VK_MULTIPLY", {}, "vkMultiply"},
    {196, Both, None, Contains, "VK_ADD", {}, "vkAdd"},
    {197, Both, None, Contains, "VK_SEPARATOR", {}, "vkSeparator"},
    {198, Both, None, Contains, "VK_SUBTRACT", {}, "vkSubtract"},
    {199, Both, None, Contains, "VK_DECIMAL", {}, "vkDecimal"},
    {200, Both, None, Contains, "VK_DIVIDE", {}, "vkDivide"},
    {201, Both, None, Contains, "VK_F1", {}, "vkF1"},
    {202, Both, None, Contains, "VK_F2", {}, "vkF2"},
    {203, Both, None, Contains, "VK_F3", {}, "vkF3"},
    {204, Both, None, Contains, "VK_F4", {}, "vkF4"},
    {205, Both, None, Contains, "VK_F5", {}, "vkF5"},
    {206, Both, None, Contains, "VK_F6", {}, "vkF6"},
    {207, Both, None, Contains, "VK_F7", {}, "vkF7"},
    {208, Both, None, Contains, "VK_F8", {}, "vkF8"},
    {209, Both, None, Contains, "VK_F9", {}, "vkF9"},
    {210, Both, None, Contains, "VK_NUMLOCK", {}, "vkNumLock"},
    {211, Both, None, Contains, "VK_SCROLL", {}, "vkScroll"},
    {212, Both, None, Contains, "VK_LSHIFT", {}, "vkLShift"},
    {213, Both, None, Contains, "VK_RSHIFT", {}, "vkRShift"},
    {214, Both, None, Contains, "VK_LCONTROL", {}, "vkLControl"},
    {215, Both, None, Contains, "VK_RCONTROL", {}, "vkRControl"},
    {216, Both, None, Contains, "VK_LMENU", {}, "vkLMenu"},
    {217, Both, None, Contains, "VK_RMENU", {}, "vkRMenu"},
};
// clang-format on

bool AppliesTo(const SourceRule& rule, std::string_view language, bool dpfOutput) {
  if (rule.gate == NoDpf && dpfOutput) return false;
  switch (rule.unit) {
    case Both:
      return true;
    case D:
      return language == "D";
    case C:
      return language == "C";
  }
  return false;
}

// Where the line holds the probe (upper case) as a whole word, matching
// upper-cased, that no scope ("." in Delphi, "::" or "->" in C++) stands in
// front of.
std::vector<std::size_t> UnscopedWords(const std::string& line, std::string_view probe) {
  std::vector<std::size_t> found;
  const std::string upper = rtl::UpperAscii(line);
  for (std::size_t p = upper.find(probe); p != std::string::npos; p = upper.find(probe, p + 1)) {
    const std::size_t end = p + probe.size();
    if (p > 0 && rtl::IsIdentifierChar(upper[p - 1])) continue;
    if (end < upper.size() && rtl::IsIdentifierChar(upper[end])) continue;
    if (p > 0 && upper[p - 1] == '.') continue;
    if (p > 1 && (upper.compare(p - 2, 2, "::") == 0 || upper.compare(p - 2, 2, "->") == 0)) continue;
    found.push_back(p);
  }
  return found;
}

bool Passes(const SourceRule& rule, const std::string& line) {
  switch (rule.test) {
    case Is:
      return rtl::EqualsIgnoreCase(rtl::Trim(line), rule.probe);
    case StartsWith:
      return rtl::StartsWithIgnoreCase(rtl::Trim(line), rule.probe);
    case Contains:
    case Mark:
      return rtl::UpperAscii(line).find(rule.probe) != std::string::npos;
    case Word:
      return !UnscopedWords(line, rule.probe).empty();
  }
  return false;
}

// The replace-all scan of StrTran_CASE_INSENS, except that a rule whose
// replacement only puts a qualifier in front of the replaced text
// ("SysUtils.Time" -> "System.SysUtils.Time") leaves an occurrence that
// already stands behind that qualifier: qualifying it again would break a
// line that compiled.
std::string ReplaceOccurrences(const std::string& line, std::string_view replaced, std::string_view replacement) {
  const std::string upperReplaced = rtl::UpperAscii(replaced);
  const std::string upperReplacement = rtl::UpperAscii(replacement);
  std::string qualifier;
  if (upperReplacement.size() > upperReplaced.size() && upperReplacement.ends_with(upperReplaced))
    qualifier = upperReplacement.substr(0, upperReplacement.size() - upperReplaced.size());
  if (qualifier.empty()) return StrTran_CASE_INSENS(line, replaced, replacement);

  std::string result = line;
  std::size_t start = 0;
  while (start < result.size()) {
    const std::string upper = rtl::UpperAscii(result);
    const std::size_t p = upper.find(upperReplaced, start);
    if (p == std::string::npos) break;
    if (p >= qualifier.size() && upper.compare(p - qualifier.size(), qualifier.size(), qualifier) == 0) {
      start = p + upperReplaced.size();
      continue;
    }
    result.replace(p, upperReplaced.size(), replacement);
    start = p + replacement.size();
  }
  return result;
}

std::string Apply(const SourceRule& rule, const std::string& line) {
  switch (rule.test) {
    case Is:
      return std::string(rule.replacement);
    case StartsWith:
    case Contains:
      return ReplaceOccurrences(line, rule.replaced.empty() ? rule.probe : rule.replaced, rule.replacement);
    case Mark:
      return std::string(kDisabledLinePrefix) + line;
    case Word: {
      std::string result = line;
      const auto found = UnscopedWords(line, rule.probe);
      for (auto p = found.rbegin(); p != found.rend(); ++p) result.replace(*p, rule.probe.size(), rule.replacement);
      return result;
    }
  }
  return line;
}

}  // namespace

std::span<const SourceRule> SourceRewriteRules() { return kRules; }

std::string Src_UpdateSourceLine(EngineServices& services, std::string_view language, const std::string& line,
                                 const std::string& unitPath) {
  const bool dpfOutput = services.context.K_VEXA_IDE_OUTPUT_DPF_IOS || services.context.K_VEXA_IDE_OUTPUT_DPF_ANDROID;
  std::string current = line;
  // Every test needs the probe somewhere in the line: the folded line rules
  // out most rules at once. It is folded again after each rewrite.
  static const std::vector<std::string> probes = [] {
    std::vector<std::string> v;
    for (const SourceRule& rule : kRules) v.push_back(rtl::FoldCase(rule.probe));
    return v;
  }();
  std::string folded = rtl::FoldCase(current);
  for (std::size_t r = 0; r < std::size(kRules); ++r) {
    const SourceRule& rule = kRules[r];
    if (!AppliesTo(rule, language, dpfOutput) || folded.find(probes[r]) == std::string::npos) continue;
    if (!Passes(rule, current)) continue;
    current = Apply(rule, current);
    folded = rtl::FoldCase(current);
  }
  if (current != line) services.log.Logga("", unitPath, "Code updated : " + line + " > " + current, 0);
  return current;
}

void Src_UpdateSourceFile(EngineServices& services, std::string_view language, const std::string& unitPath) {
  auto lines = rtl::ReadLines(unitPath);
  if (!lines) return;
  for (std::string& line : *lines)
    if (!line.empty()) line = Src_UpdateSourceLine(services, language, line, unitPath);
  rtl::WriteLines(unitPath, *lines);
}

}  // namespace vexa::engine
