// Mobile project templates: the template edited as an XML document and saved
// with its line layout, then, for C++, the line edits that finish it.
#include "vexa/app/mobile_project.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <pugixml.hpp>
#include <random>
#include <vector>

#include "vexa/engine/templates.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/documents.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

using engine::EngineServices;

namespace {

// Whitespace between elements, the declaration and comments are kept as
// nodes, and the raw writer puts every node back as it was read: the file
// keeps one element a line and its "<X .../>" forms, which the line edits
// after the save look for.
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration | pugi::parse_comments;
constexpr unsigned kFormatFlags = pugi::format_raw | pugi::format_no_declaration;

constexpr std::string_view kUnit1Entry = "<CppCompile Include=\"Unit1.cpp\">";
constexpr std::string_view kUnit1End = "</CppCompile>";
constexpr std::string_view kUnit1Form = "<FormResources Include=\"Unit1.fmx\"/>";

struct StringWriter final : pugi::xml_writer {
  std::string bytes;
  void write(const void* data, std::size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

bool IsBlank(const char* text) {
  for (; *text != '\0'; ++text)
    if (static_cast<unsigned char>(*text) > ' ') return false;
  return true;
}

// The writer puts an element without children as "<X/>". One that the
// template wrote as "<X></X>" gets an empty text, so that it is written that
// way again (a line edit may look for its end tag).
struct KeepEndTags final : pugi::xml_tree_walker {
  explicit KeepEndTags(std::string_view source) : source(source) {}
  bool for_each(pugi::xml_node& node) override {
    if (node.type() != pugi::node_element || node.first_child()) return true;
    const std::ptrdiff_t at = node.offset_debug();
    if (at < 0) return true;
    char quote = 0;
    for (std::size_t i = static_cast<std::size_t>(at); i < source.size(); ++i) {
      const char c = source[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        if (i > 0 && source[i - 1] != '/') empty.push_back(node);
        break;
      }
    }
    return true;
  }
  std::string_view source;
  std::vector<pugi::xml_node> empty;
};

// The line (from 1) of a byte offset, for the message of a broken template.
std::size_t LineOf(std::string_view bytes, std::ptrdiff_t offset) {
  const std::size_t end = std::min(bytes.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)));
  return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + end, '\n'));
}

// One line naming a template and the cause: a line break in it is a name's.
void ReportError(EngineServices& s, const std::string& text) {
  s.messages.Show(rtl::PrintableName(text), "Error", ui::MessageIcon::Error);
}

// The template of that name, or the path the message names when it is missing.
struct TemplateFile {
  std::optional<std::string> found;
  std::string shownPath;
};
TemplateFile FindTemplate(const EngineServices& s, const std::string& name) {
  return {engine::Template_FindFile(s, name), s.programFolder + "Template_Project/" + name};
}

// Reads and parses the template; reports a file that cannot be read or is no
// XML document (the file and the cause) and returns false.
bool LoadTemplate(EngineServices& s, const std::string& path, pugi::xml_document& doc) {
  std::string cause;
  std::optional<std::string> bytes;
  try {
    bytes = rtl::ReadFileBytes(path);
    if (!bytes) cause = "the file cannot be read";
  } catch (const rtl::FileError& e) {
    cause = e.what();
  }
  if (bytes) {
    if (pugi::xml_parse_result r = doc.load_buffer(bytes->data(), bytes->size(), kParseFlags, pugi::encoding_utf8); !r)
      cause = std::string(r.description()) + ", line " + std::to_string(LineOf(*bytes, r.offset));
  }
  if (!cause.empty()) {
    ReportError(s, "Template not valid : " + path + " (" + cause + ")");
    return false;
  }
  KeepEndTags keep(*bytes);
  doc.traverse(keep);
  for (pugi::xml_node node : keep.empty) node.append_child(pugi::node_pcdata);
  return true;
}

// The child element of that name, added on a line of its own at the end of
// `parent` when the template lacks it.
pugi::xml_node ChildOrAdded(pugi::xml_node parent, const char* name) {
  if (pugi::xml_node child = parent.child(name)) return child;
  pugi::xml_node lastElement = parent.last_child();
  while (lastElement && lastElement.type() != pugi::node_element) lastElement = lastElement.previous_sibling();
  if (!lastElement) return parent.append_child(name);
  pugi::xml_node indent = lastElement.previous_sibling();
  pugi::xml_node added = parent.insert_child_after(name, lastElement);
  if (indent.type() == pugi::node_pcdata && IsBlank(indent.value())) parent.insert_copy_before(indent, added);
  return added;
}

// Drops every child of that name with the whitespace that put it on its line.
void RemoveChildren(pugi::xml_node parent, const char* name) {
  while (pugi::xml_node child = parent.child(name)) {
    pugi::xml_node before = child.previous_sibling();
    if (before.type() == pugi::node_pcdata && IsBlank(before.value())) parent.remove_child(before);
    parent.remove_child(child);
  }
}

bool CppTargetChecked(const ui::OptionControls& options) {
  for (const char* radio : {"rb_Convert_To_XE6", "rb_Convert_To_XE7", "rb_Convert_To_XE8"})
    if (options.Has(radio) && options.Checked(radio)) return true;
  return false;
}

// The sibling file with that extension, found ignoring case.
std::string Sibling(const std::string& path, std::string_view ext) {
  std::string wanted = rtl::ChangeFileExt(path, ext);
  return rtl::FindFileIgnoreCase(wanted).value_or(wanted);
}

}  // namespace

std::string MobileTemplateName(std::string_view kind, std::string_view target) {
  return kind == "C" ? "Vexa_Template_Mobile_Cpp_" + std::string(target) + ".cbproj"
                     : "Vexa_Template_Mobile_Delphi_" + std::string(target) + ".dproj";
}

std::string MobileHeaderTemplateName(std::string_view target) {
  return "Vexa_Template_Mobile_Cpp_" + std::string(target) + "_PCH1.h";
}

std::string New_GuidString() {
  std::random_device device;
  std::array<std::uint8_t, 16> b{};
  for (std::size_t i = 0; i < b.size(); i += 4) {
    const std::uint32_t word = device();
    for (std::size_t k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // variant 1
  char text[39];
  std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

void Template_RemoveUnit1(const std::string& projectFile) {
  std::optional<rtl::StringList> lines = rtl::ReadLines(projectFile);
  if (!lines) return;
  auto trimmedIs = [](std::string_view expected) {
    return [expected](const std::string& line) { return rtl::Trim(line) == expected; };
  };
  auto first = std::find_if(lines->begin(), lines->end(), trimmedIs(kUnit1Entry));
  if (first == lines->end()) return;
  auto last = std::find_if(first + 1, lines->end(), trimmedIs(kUnit1End));
  // Without its closing line the block's end is unknown: better keep it all.
  if (last == lines->end()) return;
  auto next = lines->erase(first, last + 1);
  if (next != lines->end() && rtl::Trim(*next) == kUnit1Form) lines->erase(next);
  rtl::WriteLines(projectFile, *lines);
}

void Create_MobileProject(EngineServices& s, std::string_view kind, const std::string& projectFile) {
  const bool cpp = kind == "C";
  if (cpp && !CppTargetChecked(s.options)) return;
  const std::string& target = s.context.K_VEXA_IDE_OUTPUT;

  const TemplateFile projectTemplate = FindTemplate(s, MobileTemplateName(kind, target));
  if (!projectTemplate.found) return ReportError(s, "Template not found : " + projectTemplate.shownPath);
  TemplateFile headerTemplate;
  if (cpp) {
    headerTemplate = FindTemplate(s, MobileHeaderTemplateName(target));
    if (!headerTemplate.found) return ReportError(s, "Template CPP PCH1 not found : " + headerTemplate.shownPath);
  }

  // Everything is read before anything is written, so that a broken
  // template leaves no header or half-made project behind.
  pugi::xml_document doc;
  if (!LoadTemplate(s, *projectTemplate.found, doc)) return;
  std::string headerBytes;
  if (cpp) {
    try {
      headerBytes = rtl::ReadFileBytes(*headerTemplate.found).value_or(std::string());
    } catch (const rtl::FileError& e) {
      return ReportError(s, "Template not valid : " + *headerTemplate.found + " (" + e.what() + ")");
    }
  }
  pugi::xml_node project = doc.child("Project");
  // Without it nothing is written: the line edits below would otherwise
  // work on the user's own project and drop the user's own Unit1.
  if (!project) return;

  const std::string mainName = rtl::ExtractFileName(cpp ? rtl::ChangeFileExt(projectFile, ".cpp") : projectFile);
  std::string oldMain;
  if (pugi::xml_node group = project.child("PropertyGroup")) {
    pugi::xml_node guid = group.child("ProjectGuid");
    if (guid && *guid.child_value() != '\0') guid.text().set(New_GuidString().c_str());
    pugi::xml_node mainSource = ChildOrAdded(group, "MainSource");
    oldMain = mainSource.child_value();
    mainSource.text().set(mainName.c_str());
  }
  RemoveChildren(project.child("ItemGroup"), "DCCReference");

  StringWriter writer;
  doc.save(writer, "", kFormatFlags, pugi::encoding_utf8);
  const std::string saved = Sibling(projectFile, cpp ? ".cbproj" : ".dproj");
  // The project and the C++ main unit are edited in memory and each written
  // once, at the end.
  rtl::StepSession documents;
  documents.Session().Open(saved);
  rtl::WriteLines(saved, rtl::SplitLines(writer.bytes));
  if (!cpp) return documents.Save();
  const std::string mainUnit = Sibling(projectFile, ".cpp");
  documents.Session().Open(mainUnit);

  const std::string header = rtl::ChangeFileExt(projectFile, "") + "PCH1.h";
  rtl::WriteFileBytes(header, headerBytes);
  const std::string headerName = rtl::ExtractFileName(header);
  engine::File_ReplaceBetween(saved, "<BCC_PCHName_Clang>", "</BCC_PCHName_Clang>", headerName);
  engine::File_ReplaceBetween(saved, "<PCHCompile Include=\"", "\">", headerName);
  engine::File_ReplaceText(saved, "<CppCompile Include=\"" + oldMain + "\">",
                           "<CppCompile Include=\"" + mainName + "\">");
  engine::File_ReplaceText(saved, "<Source Name=\"MainSource\">" + oldMain + "</Source>",
                           "<Source Name=\"MainSource\">" + mainName + "</Source>");
  engine::File_ReplaceText(mainUnit, "#include <tchar.h>", "// VEXA : #include <tchar.h>");
  Template_RemoveUnit1(saved);
  documents.Save();
  s.context.bMessaggio_Files_CPP = true;
}

}  // namespace vexa::app
