// "Export": the four rule tables and the project options into a new .vexa file.
#include <iomanip>
#include <locale>
#include <sstream>

#include "exchange_layout.h"
#include "vexa/app/exchange_file.h"
#include "vexa/app/exchange_text.h"
#include "vexa/app/window_controls.h"
#include "vexa/rtl/scope_exit.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

using exchange::HasLineBreak;
using exchange::KeyKind;
using exchange::RecordSection;

// clang-format off
const char* const kCommentBlock[] = {
    "; {************************************************************************",
    "; *",
    "; *    VEXA CONVERTER Template File",
    "; *    Table of conversion between different Delphi and C++Builder class",
    "; *    ",
    "; *",
    "; *************************************************************************}",
};
// clang-format on

// In the user's date and time formats.
std::string FormatMoment(std::time_t moment, const char* format) {
  std::tm tm{};
  localtime_r(&moment, &tm);
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // A locale the system does not have: the plain formats serve.
  }
  out << std::put_time(&tm, format);
  return out.str();
}

class Exporter {
 public:
  Exporter(ExchangeFileHost& host, const std::string& path) : host_(host), path_(path) {}

  rtl::StringList Lines() {
    rtl::StringList lines(std::begin(kCommentBlock), std::end(kCommentBlock));
    lines.push_back("");
    std::vector<rtl::StringList> sections;
    std::vector<int>& counts = counts_;
    counts.clear();
    for (const RecordSection& section : exchange::kRecordSections) {
      int count = 0;
      sections.push_back(SectionLines(section, count));
      counts.push_back(count);
    }
    lines.push_back("[" + std::string(exchange::kOptionsSection) + "]");
    lines.push_back("VexaVersion=650");
    lines.push_back("ScriptVersion=1");
    const std::time_t now = host_.now();
    lines.push_back("Date=" + FormatMoment(now, "%x"));
    lines.push_back("Time=" + FormatMoment(now, "%X"));
    for (std::size_t i = 0; i < std::size(exchange::kRecordSections); ++i)
      if (!exchange::kRecordSections[i].countKey.empty())
        lines.push_back(std::string(exchange::kRecordSections[i].countKey) + "=" + std::to_string(counts[i]));
    std::string_view current;
    for (const exchange::OptionKey& option : exchange::kOptionKeys) {
      if (option.section != current) {
        lines.push_back("");
        lines.push_back("[" + std::string(option.section) + "]");
        current = option.section;
      }
      std::string value = host_.controls.Text(option.edit);
      if (HasLineBreak(value)) {
        Refuse(std::string(option.section), option.key, value);
        value.clear();
      }
      lines.push_back(ExchangeKeyLine(option.key, value));
    }
    lines.push_back("");
    for (rtl::StringList& section : sections) {
      if (section.empty()) continue;
      if (!lines.back().empty()) lines.push_back("");
      lines.insert(lines.end(), section.begin(), section.end());
    }
    return lines;
  }

  // The records written per section, in the sections' order, once Lines ran.
  const std::vector<int>& Counts() const { return counts_; }

 private:
  struct Row {
    std::string id;
    std::vector<std::string> values;  // per key of the section, as written
  };

  // The rows of a table in the section's order. The table is back in its
  // own order before any box can show, so its grid never sees another.
  std::vector<Row> ReadRows(const RecordSection& section) {
    db::Table& table = host_.database.GetTable(section.table);
    const db::TableDef& def = table.Definition();
    std::vector<db::Table::Record> records;
    {
      const std::string order = table.IndexName();
      table.SetIndexName(section.index);  // posts a pending edit first
      rtl::ScopeExit restore([&] {
        try {
          table.SetIndexName(order);
        } catch (const db::DbError&) {
          // The export reports the failure that brought it here.
        }
      });
      records = table.Records();
    }
    std::vector<Row> rows;
    rows.reserve(records.size());
    for (const db::Table::Record& r : records) {
      Row row{std::to_string(r.values.front().AsInt()), {}};
      for (const exchange::RecordKey& key : section.keys) {
        const db::Value& v = r.values[static_cast<std::size_t>(def.FieldIndex(key.field))];
        row.values.push_back(key.kind == KeyKind::Boolean ? (v.AsBool() ? "1" : "0") : v.AsString());
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  rtl::StringList SectionLines(const RecordSection& section, int& count) {
    rtl::StringList lines;
    for (const Row& row : ReadRows(section)) {
      const char* leftOut = nullptr;
      for (std::size_t k = 0; k < section.keys.size(); ++k) {
        const exchange::RecordKey& key = section.keys[k];
        const bool ends = key.word == section.endWord;
        if (HasLineBreak(row.values[k])) {
          Refuse(row.id, key.label, row.values[k]);
          if (ends) leftOut = "holds a line break";
        } else if (ends && row.values[k].empty()) {
          leftOut = "is empty";
        }
      }
      if (leftOut) {
        // An import stops at a record without its ending key: every record
        // after it would be lost. So it takes no number.
        host_.log(path_ + ": " + std::string(section.name) + ": record " + row.id + " of " +
                  std::string(db::Definition(section.table).name) + " is not exported: its " +
                  std::string(section.endWord) + " " + leftOut);
        continue;
      }
      if (lines.empty()) lines.push_back("[" + std::string(section.name) + "]");
      const std::string number = "_" + std::to_string(++count);
      for (std::size_t k = 0; k < section.keys.size(); ++k)
        if (!row.values[k].empty() && !HasLineBreak(row.values[k]))
          lines.push_back(ExchangeKeyLine(std::string(section.keys[k].word) + number, row.values[k]));
    }
    return lines;
  }

  // A value with a line break would break the file's lines: it is not
  // written, and the user is told.
  void Refuse(const std::string& id, std::string_view label, const std::string& value) {
    host_.messages.Show(id + " Error, found #13#10 in " + std::string(label) + ": " + value,
                        std::string(kApplicationTitle), ui::MessageIcon::None);
    host_.log(path_ + ": " + id + ": " + std::string(label) + " is not exported: it holds a line break");
  }

  ExchangeFileHost& host_;
  const std::string& path_;
  std::vector<int> counts_;
};

// The box at the end: what was written, and where.
std::string ExportSummary(const std::vector<int>& counts, const std::string& path) {
  const char* const what[] = {" classes, ", " properties, ", " obsolete units, ", " user source lines"};
  std::string text = "Exported: ";
  for (std::size_t i = 0; i < counts.size() && i < std::size(what); ++i) text += std::to_string(counts[i]) + what[i];
  return text + "\n\nFile : " + rtl::PrintableName(path);
}

}  // namespace

bool Vexa_ExportFile(ExchangeFileHost& host, const std::string& path) {
  try {
    Exporter exporter(host, path);
    const EncodedExchangeText text = EncodeExchangeLines(exporter.Lines());
    rtl::WriteFileBytes(path, text.bytes);
    if (!text.windows1252) host.log(path + ": written in UTF-8: a value holds a character that Windows-1252 lacks");
    host.messages.Show(ExportSummary(exporter.Counts(), path), "Info", ui::MessageIcon::Information);
    return true;
  } catch (const rtl::FileError& e) {
    host.messages.Show(e.what(), "Error", ui::MessageIcon::Error);
  } catch (const db::DbError& e) {
    host.messages.Show("Cannot export " + rtl::PrintableName(path) + ": " + rtl::PrintableName(e.what()), "Error",
                       ui::MessageIcon::Error);
  }
  return false;
}

}  // namespace vexa::app
