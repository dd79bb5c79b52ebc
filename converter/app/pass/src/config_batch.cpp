// The batch mode: a batch file read once sets the options and runs every folder pair.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <utility>

#include "vexa/app/batch_file.h"
#include "vexa/app/command_line.h"
#include "vexa/app/convert_command.h"
#include "vexa/app/window_controls.h"
#include "vexa/engine/form_files.h"
#include "vexa/engine/run_services.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/ini.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/scope_exit.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

// "IDE_OUT" values (exact, with case) and the radios they check in turn.
struct TargetKey {
  std::string_view value;
  std::vector<std::string_view> radios;
};

const std::vector<TargetKey>& TargetKeys() {
  static const std::vector<TargetKey> keys = {
      {"XE2", {"rb_Convert_To_XE2"}},
      {"XE3", {"rb_Convert_To_XE3"}},
      {"XE4", {"rb_Convert_To_XE4"}},
      {"XE5", {"rb_Convert_To_XE5"}},
      {"XE6", {"rb_Convert_To_XE6"}},
      {"XE7", {"rb_Convert_To_XE7"}},
      {"XE8", {"rb_Convert_To_XE8"}},
      {"XE9", {"rb_Convert_To_XE9"}},
      {"DX10", {"rb_Convert_To_XE9"}},
      {"CX10", {"rb_Convert_To_XE9"}},
      {"BERLIN", {"rb_Convert_To_XE10"}},
      {"DX11", {"rb_Convert_To_XE10", "rb_Convert_To_XE11"}},
      {"CX11", {"rb_Convert_To_XE10", "rb_Convert_To_XE11"}},
      {"TOKYO", {"rb_Convert_To_XE11"}},
      {"RIO", {"rb_Convert_To_XE103_RIO"}},
      {"103", {"rb_Convert_To_XE103_RIO"}},
  };
  return keys;
}

// The switches, in the order they are set: each sets one box. Every change
// runs the box's interlock, so a later key can undo an earlier one's effect.
struct SwitchKey {
  const char* section;
  const char* key;
  const char* box;
  // The two mode keys check their box for "TRUE" and uncheck it otherwise,
  // a missing key included; the others change it only for "TRUE" or "FALSE"
  // and only while it is enabled.
  bool uncheckOtherwise;
  const char* what;  // for the usage text
};

// clang-format off
const SwitchKey kSwitches[] = {
    {"Vexa_Setting", "VCL_To_FMX", "cbConvert_FireMonkey", true, "VCL to FireMonkey (FALSE when missing)"},
    {"Vexa_Setting", "VCL_To_VCL", "cbConvert_VCL2VCL", true, "VCL to native VCL (FALSE when missing)"},
    {"Vexa_Setting", "Only_Custom_Conversion", "cbOnlyCustomConv", false, "custom rule tables only"},
    {"Vexa_Setting", "Custom_Conversion_only", "cbOnlyCustomConv", false, "the same, read after it"},
    {"Vexa_Setting", "Custom_Conversion_Active", "cbCustomConversion_Attiva", false, "custom rule tables on"},
    {"Vexa_Setting", "Report_QR_to_FR", "cbAbilReport_QR_To_FR", false, "QuickReport reports to FastReport only"},
    {"Vexa_Setting", "TMS_mCL", "cbConvert_TMS_mCL_MAC", false, "TMS mCL components for macOS"},
    {"Vexa_Setting", "Mobile_Mode", "cbStyle_IPAD", false, "tablet (iPad/Android) forms"},
    {"Vexa_Setting", "Mobile_DPF", "cbConvert_DPF_IOS", false, "D.P.F iOS components"},
    {"Vexa_Setting", "Mobile_TMS_iCL", "cbConvert_TMS_iCL_IOS", false, "TMS iCL iOS components"},
    {"Vexa_Option", "Image_Conversion", "cbConvert_TImage", false, "pictures, glyphs and image lists converted"},
    {"Vexa_Option", "TImage_Button", "cbActiveTImageDentroButton", false, "a button's glyph in an image inside it"},
    {"Vexa_Option", "Vexa_Pack_Buttons", "cbUseVexaPackComponents", false,
     "Vexa Pack buttons (TImageButton, TImageSpeedButton)"},
    {"Vexa_Option", "PNG_Button_ImageList", "cbAdd_PNG_Button", false, "PNG buttons and PNG image lists converted"},
};
// clang-format on

std::string CheckedTargetCaption(const ui::OptionControls& c) {
  for (const TargetRadio& r : TargetRadios())
    if (c.Checked(r.name)) return std::string(r.caption);
  return "unset";
}

constexpr const char* kSections[] = {"Vexa_Setting", "Vexa_Option", "Vexa_Path"};

bool KnownSection(std::string_view section) {
  for (const char* s : kSections)
    if (rtl::EqualsIgnoreCase(section, s)) return true;
  return false;
}

std::string TargetValues() {
  std::string values;
  for (const TargetKey& k : TargetKeys()) values += (values.empty() ? "" : ", ") + std::string(k.value);
  return values;
}

const TargetKey* FindTarget(std::string_view value) {
  for (const TargetKey& k : TargetKeys())
    if (k.value == value) return &k;
  return nullptr;
}

// A key of "Vexa_Path" that is read: Source_Path_ or Destination_Path_ and
// three digits, 001 to 999. Longer numbers are past the last one read.
enum class PathKey { Read, PastTheLast, Unknown };
PathKey ClassifyPathKey(const std::string& key) {
  const std::string upper = rtl::UpperAscii(key);
  for (std::string_view prefix : {"SOURCE_PATH_", "DESTINATION_PATH_"}) {
    if (!upper.starts_with(prefix)) continue;
    const std::string number = upper.substr(prefix.size());
    const bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) return PathKey::Unknown;
    if (number.size() > 3) return PathKey::PastTheLast;
    return number.size() == 3 && number != "000" ? PathKey::Read : PathKey::Unknown;
  }
  return PathKey::Unknown;
}

bool KnownKey(std::string_view section, const std::string& key) {
  if (rtl::EqualsIgnoreCase(section, "Vexa_Path")) return ClassifyPathKey(key) != PathKey::Unknown;
  if (rtl::EqualsIgnoreCase(section, "Vexa_Setting") && rtl::EqualsIgnoreCase(key, "IDE_OUT")) return true;
  for (const SwitchKey& k : kSwitches)
    if (rtl::EqualsIgnoreCase(section, k.section) && rtl::EqualsIgnoreCase(key, k.key)) return true;
  return false;
}

// A line that no read takes, with its number and text, and why.
std::string StrayNote(const rtl::IniFile::Stray& stray) {
  const std::string line = "line " + std::to_string(stray.line);
  if (stray.section.empty()) return line + " (" + stray.text + ") stands before any section: it is ignored";
  const std::string where = line + " of [" + stray.section + "] (" + stray.text + ")";
  if (stray.text.starts_with('=')) return where + " has an empty key (nothing before \"=\"): it is ignored";
  if (stray.text.starts_with('[')) return where + " is no section (no \"]\"): it is ignored";
  return where + " is no key (no \"=\"): it is ignored";
}

// Sections and keys that no part of the batch reads: most likely misspelt,
// so the option the user meant keeps its state. A key given again, or a
// section given again, is read only where it first stands: each later one
// says which value is taken.
std::vector<std::string> UnknownNames(const rtl::IniFile& ini) {
  std::vector<std::string> unknown;
  for (const std::string& section : ini.Sections())
    if (!KnownSection(section)) unknown.push_back("unknown section [" + section + "] is ignored");
  for (const rtl::IniFile::Stray& stray : ini.StrayLines())
    if (KnownSection(stray.section) && !rtl::EqualsIgnoreCase(stray.section, "Vexa_Path"))
      unknown.push_back(StrayNote(stray));
  std::map<std::string, const rtl::IniFile::Entry*> first;  // "SECTION]KEY", upper-cased
  for (const rtl::IniFile::Entry& e : ini.Entries()) {
    if (!KnownSection(e.section)) continue;
    if (!KnownKey(e.section, e.key)) {
      unknown.push_back("unknown key " + e.key + " in [" + e.section + "] is ignored");
      continue;
    }
    const std::string where = " in [" + e.section + "] on line " + std::to_string(e.line);
    auto [taken, isNew] = first.try_emplace(rtl::UpperAscii(e.section + "]" + e.key), &e);
    if (!e.firstSection && isNew) {
      // Not in the first section of its name, which is the one read.
      first.erase(taken);
      unknown.push_back("key " + e.key + where + " (" + e.value + ") is ignored: only the first [" + e.section +
                        "] section is read");
    } else if (!isNew) {
      unknown.push_back("key " + e.key + " is given again" + where + " (" + e.value + "): the first value is taken (" +
                        taken->second->value + ", line " + std::to_string(taken->second->line) + ")");
    }
  }
  return unknown;
}

bool Closed(const TfrmVexaMain& w) { return w.State() == WindowState::Closed || w.State() == WindowState::Stopped; }

// The batch file's text, read once; empty with the cause in `problem` when
// it cannot serve as one (a folder or a pipe in its place, no file, bytes
// that are no INI text).
std::string LoadBatch(const std::string& path, std::string& problem) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    problem = "the file does not exist";
    return {};
  }
  if (!std::filesystem::is_regular_file(status)) {
    problem = "it is not a file";  // reading a pipe would wait for ever
    return {};
  }
  std::optional<std::string> bytes;
  try {
    bytes = rtl::ReadFileBytes(path);
  } catch (const rtl::FileError& e) {
    problem = e.what();
    return {};
  }
  std::string text = bytes.value_or("");
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // a UTF-8 byte-order mark is fine
  if (rtl::Trim(text).empty()) {
    problem = "it is empty";
  } else if (engine::IsUtf16Text(text)) {
    problem = "it is UTF-16 text; save it as UTF-8 or ANSI text";
  } else if (text.find('\0') != std::string::npos) {
    problem = "it is not a text file";
  }
  return problem.empty() ? text : std::string();
}

// Path keys numbered past the last one read ("Source_Path_1000").
std::vector<std::string> KeysPastTheLast(const rtl::IniFile& ini) {
  std::vector<std::string> past;
  for (const std::string& key : ini.Keys("Vexa_Path"))
    if (ClassifyPathKey(key) == PathKey::PastTheLast) past.push_back(key);
  return past;
}

// The pairs of "Vexa_Path", and the lines of the file that no pair takes
// though they may stand for one: a line before any section, a pair with one
// folder or an empty one, a line of any "Vexa_Path" section that is no key.
// Each is named with its line, as the project it stands for is not
// converted.
struct PathSection {
  std::vector<BatchPair> pairs;
  std::vector<std::string> passedOver;
};

std::string HalfPair(const rtl::IniFile::Entry* source, const rtl::IniFile::Entry* destination,
                     const std::string& number) {
  // The key that names a folder, else the one that stands.
  auto named = [](const rtl::IniFile::Entry* e) { return e && !e->value.empty(); };
  const rtl::IniFile::Entry* given = named(source)        ? source
                                     : named(destination) ? destination
                                     : source             ? source
                                                          : destination;
  const rtl::IniFile::Entry* other = given == source ? destination : source;
  const std::string otherName = (given == source ? "Destination_Path_" : "Source_Path_") + number;
  auto line = [](const rtl::IniFile::Entry* e) { return std::to_string(e->line); };
  std::string text = "pair " + number + " is not converted: ";
  if (named(given))
    return text + given->key + " on line " + line(given) + " (" + given->value + ") has " +
           (other ? "an empty " + other->key + " (line " + line(other) + ")" : "no " + otherName);
  if (source && destination)
    return text + source->key + " (line " + line(source) + ") and " + destination->key + " (line " +
           line(destination) + ") are empty";
  return text + given->key + " on line " + line(given) + " is empty and has no " + otherName;
}

PathSection ReadPathSection(const rtl::IniFile& ini) {
  // The keys of the section read once: a batch may name 999 pairs.
  std::map<std::string, const rtl::IniFile::Entry*> keys;  // upper-cased key, where it first stands
  const std::vector<rtl::IniFile::Entry> entries = ini.Entries();
  for (const rtl::IniFile::Entry& e : entries)
    if (e.firstSection && rtl::EqualsIgnoreCase(e.section, "Vexa_Path")) keys.try_emplace(rtl::UpperAscii(e.key), &e);
  auto find = [&keys](const std::string& key) -> const rtl::IniFile::Entry* {
    const auto it = keys.find(key);
    return it == keys.end() ? nullptr : it->second;
  };
  PathSection section;
  for (const rtl::IniFile::Stray& loose : ini.LinesBeforeFirstSection()) section.passedOver.push_back(StrayNote(loose));
  for (int i = 1; i <= 999; ++i) {
    const std::string number = engine::Pad_Left(std::to_string(i), 3, '0');
    const rtl::IniFile::Entry* source = find("SOURCE_PATH_" + number);
    const rtl::IniFile::Entry* destination = find("DESTINATION_PATH_" + number);
    if (!source && !destination) continue;
    if (source && destination && !source->value.empty() && !destination->value.empty())
      section.pairs.push_back({i, source->value, destination->value});
    else
      section.passedOver.push_back(HalfPair(source, destination, number));
  }
  for (const rtl::IniFile::Stray& stray : ini.StrayLines())
    if (rtl::EqualsIgnoreCase(stray.section, "Vexa_Path")) section.passedOver.push_back(StrayNote(stray));
  return section;
}

// What refuses the whole batch, before anything is set or written.
std::vector<std::string> Refusals(const rtl::IniFile& ini, const std::vector<BatchPair>& pairs) {
  std::vector<std::string> refusals;
  const std::string target = ini.ReadString("Vexa_Setting", "IDE_OUT");
  if (!target.empty() && !FindTarget(target))
    refusals.push_back("IDE_OUT=" + target + " is no target; the accepted values are " + TargetValues());
  for (const std::string& conflict : PairConflicts(pairs))
    refusals.push_back(conflict + ": a pass would overwrite what another reads or writes");
  return refusals;
}

// Texts that quote the file's values and paths, each kept to one line: a
// tab or a line break in them is the value's, not the message's.
std::vector<std::string> OneLineEach(std::vector<std::string> texts) {
  for (std::string& text : texts) text = rtl::PrintableName(text);
  return texts;
}

void Refuse(TfrmVexaMain& window, const std::string& about, const std::vector<std::string>& refusals) {
  engine::ConversionLog& log = window.Log();
  log.Clear();
  for (const std::string& refusal : refusals) log.Log_Line("[Error] " + about + refusal);
  log.Log_Line("[Error] " + about + "nothing was converted");
  window.Controls().SetText("MemoFinalLog", rtl::Join(log.lines(), "\r\n"));
  window.Messages().Show(about + rtl::Join(refusals, "\n") + "\nNothing was converted.", "Error",
                         ui::MessageIcon::Error);
}

// Sets the target and the boxes from the file; gives what was not taken as
// written (an empty target, a switch that is neither TRUE nor FALSE). Every
// change runs the control's interlock, as a click would.
std::vector<std::string> ApplySettings(ui::OptionControls& c, const rtl::IniFile& ini) {
  std::vector<std::string> notes;
  const std::string target = ini.ReadString("Vexa_Setting", "IDE_OUT");
  if (const TargetKey* k = FindTarget(target))
    for (std::string_view radio : k->radios) c.SetChecked(radio, true);
  if (ini.ValueExists("Vexa_Setting", "IDE_OUT") && target.empty())
    notes.push_back("IDE_OUT is empty: the target stays " + CheckedTargetCaption(c));

  for (const SwitchKey& k : kSwitches) {
    const std::optional<std::string> given = ini.Find(k.section, k.key);
    const std::string value = rtl::UpperAscii(given.value_or(""));
    const bool known = value == "TRUE" || value == "FALSE";
    if (given && !known) {
      const char* taken = k.uncheckOtherwise ? "taken as FALSE"
                          : c.Checked(k.box) ? "left as it was, TRUE"
                                             : "left as it was, FALSE";
      notes.push_back(std::string(k.key) + "=" + *given + " is neither TRUE nor FALSE: " + taken);
    }
    if (k.uncheckOtherwise) {
      c.SetChecked(k.box, value == "TRUE");
    } else if (known && c.Enabled(k.box)) {
      c.SetChecked(k.box, value == "TRUE");
    }
  }
  return notes;
}

}  // namespace

std::optional<std::string> ConfigBatchPath(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string& first = arguments.front();
  if (!IsConfigArgument(first)) return std::nullopt;
  std::string path = rtl::Trim(first.substr(8));
  if (path.empty()) return std::nullopt;
  return rtl::NormalizePath(path);
}

void Run_ConfigBatch(TfrmVexaMain& window) {
  ui::MessageService& messages = window.Messages();
  const auto path = ConfigBatchPath(window.CommandLine());
  if (!path) {
    if (!window.CommandLine().empty() && IsConfigArgument(window.CommandLine().front()))
      messages.Show("No batch file named: write /CONFIG:<batch file>", "Error", ui::MessageIcon::Error);
    return;
  }
  ui::OptionControls& c = window.Controls();
  const std::string about = "Batch file " + rtl::PrintableName(*path) + " : ";
  auto fail = [&](const std::string& cause) { messages.Show(about + cause, "Error", ui::MessageIcon::Error); };
  // Read once. A file that cannot serve reads as empty, as a missing one
  // always did, and says why.
  std::string problem;
  const rtl::IniFile ini = rtl::IniFile::FromText(LoadBatch(*path, problem));
  if (!problem.empty()) fail(rtl::PrintableName(problem));
  const PathSection paths = ReadPathSection(ini);
  const std::vector<BatchPair>& pairs = paths.pairs;
  if (const auto refusals = OneLineEach(Refusals(ini, pairs)); !refusals.empty())
    return Refuse(window, about, refusals);

  // What is ignored or taken for another value: on the error stream now and
  // in the log of every pass of the batch.
  std::vector<std::string> notes = UnknownNames(ini);
  for (std::string& note : ApplySettings(c, ini)) notes.push_back(std::move(note));
  window.passNotes.clear();
  for (const std::string& text : OneLineEach(notes)) {
    std::cerr << "Vexa: " << about << text << std::endl;
    window.passNotes.push_back("[Warning] " + about + text);
  }
  // A project the file lists that is not converted: in every log now, in a
  // box when the batch ends.
  const std::vector<std::string> passedOver = OneLineEach(paths.passedOver);
  for (const std::string& text : passedOver) window.passNotes.push_back("[Warning] " + about + text);
  rtl::ScopeExit forgetNotes([&window] { window.passNotes.clear(); });

  c.SetCaption("lblTwitterTitle", "");
  c.SetCaption("lblTwitter1", "Multi path mode: " + *path);

  for (const BatchPair& pair : pairs) {
    if (Closed(window)) break;
    c.SetCaption("lblTwitter2", "[" + std::to_string(pair.number) + "] " + pair.source);
    c.SetText("ediDir_Partenza", pair.source);
    c.SetText("ediDestDir", pair.destination);
    // The command refuses a pair with its own box and returns; the batch
    // goes on with the next one.
    if (c.Enabled("btnConvertFM")) window.btnConvertFMClick();
  }

  if (Closed(window)) return;
  for (const char* label : {"lblTwitterTitle", "lblTwitter1", "lblTwitter2"}) c.SetCaption(label, "");

  // A batch that converts nothing says so.
  if (!problem.empty()) return;
  if (!ini.SectionExists("Vexa_Path"))
    fail("no [Vexa_Path] section");
  else if (pairs.empty())
    fail("no pair of Source_Path_nnn and Destination_Path_nnn (001 to 999) with both folders");
  if (!passedOver.empty()) messages.Show(about + rtl::Join(passedOver, "\n"), "Warning", ui::MessageIcon::Warning);
  if (const auto past = KeysPastTheLast(ini); !past.empty())
    messages.Show(about + "pairs past 999 are ignored (" + rtl::Join(OneLineEach(past), ", ") + ")", "Warning",
                  ui::MessageIcon::Warning);
}

std::string BatchFileUsage() {
  constexpr std::size_t kColumn = 41;
  auto row = [&](std::string key, std::string_view what) {
    key = "    " + key;
    key.resize(std::max(key.size() + 1, kColumn), ' ');
    return key + std::string(what) + "\n";
  };
  std::string targets;
  for (const TargetKey& k : TargetKeys()) targets += (targets.empty() ? "" : "|") + std::string(k.value);
  std::string text = "  [Vexa_Setting]\n    IDE_OUT=" + targets + "\n" + row("", "target IDE, written exactly so");
  const char* section = "Vexa_Setting";
  for (const SwitchKey& k : kSwitches) {
    if (std::string_view(k.section) != section) {
      section = k.section;
      text += "  [" + std::string(section) + "]\n";
    }
    text += row(std::string(k.key) + "=TRUE|FALSE", k.what);
  }
  return text + "  [Vexa_Path]\n" + row("Source_Path_001=<folder>", "pairs converted in the order of their") +
         row("Destination_Path_001=<folder>", "numbers, 001 to 999");
}

}  // namespace vexa::app
