// "Import": the project options and the new records of a .vexa file.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <unordered_set>

#include "exchange_layout.h"
#include "vexa/app/exchange_file.h"
#include "vexa/app/exchange_text.h"
#include "vexa/engine/form_files.h"
#include "vexa/engine/templates.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

using exchange::HasLineBreak;
using exchange::KeyKind;
using exchange::RecordSection;

// 0 is False; any other whole number, a missing key and any other text True.
bool ExchangeBoolean(const std::optional<std::string>& value) {
  if (!value) return true;
  auto n = rtl::ParseInteger32(*value);
  return !n || *n != 0;
}

struct RecordValue {
  const exchange::RecordKey* key;
  std::string text;
  bool flag = false;
};

struct NewRecord {
  const RecordSection* section;
  std::vector<RecordValue> values;
};

class Importer {
 public:
  Importer(ExchangeFileHost& host, const std::string& path, const ExchangeIni& ini)
      : host_(host), path_(path), ini_(ini) {}

  // The options the file gives, with those refused left out.
  std::vector<std::pair<const exchange::OptionKey*, std::string>> Options() {
    std::vector<std::pair<const exchange::OptionKey*, std::string>> options;
    for (const exchange::OptionKey& option : exchange::kOptionKeys) {
      std::string value = ini_.Read(option.section, option.key);
      const char* refused = nullptr;
      if (HasLineBreak(value))
        refused = "it holds a line break";
      else if (option.templateName && !value.empty() && !engine::IsPlainFileName(value))
        refused = "a template file is named by a plain file name only";
      if (refused) {
        host_.log(path_ + ": " + std::string(option.section) + " " + std::string(option.key) + " is not taken (" +
                  refused + "): " + value);
        continue;
      }
      options.emplace_back(&option, std::move(value));
    }
    return options;
  }

  // The records of a section that the table does not hold yet, in the order
  // of their numbers. Every number the section's keys name is read: a gap
  // in the numbering ends nothing. A number without its ending value, or
  // with a line break in a value, is named in `notImported`.
  std::vector<NewRecord> Records(const RecordSection& section, ImportSectionCounts& counts,
                                 std::vector<std::string>& notImported) {
    db::Table& table = host_.database.GetTable(section.table);
    const db::TableDef& def = table.Definition();
    // What tells a record, as the table holds it and as each record of the
    // file adds it: compared as data, never made part of a query.
    KnownRecords known;
    for (const db::Table::Record& row : table.Records()) {
      auto value = [&](std::string_view field) -> const db::Value& {
        return row.values[static_cast<std::size_t>(def.FieldIndex(field))];
      };
      known.Add(section, [&](std::string_view field) { return value(field).AsString(); },
                !section.caseField.empty() && value(section.caseField).AsBool());
    }
    std::vector<NewRecord> records;
    for (const std::uint64_t n : RecordNumbers(section)) {
      const std::string number = "_" + std::to_string(n);
      auto notTaken = [&](const std::string& why) {
        const std::string what = std::string(section.name) + " record " + std::to_string(n) + ": " + why;
        host_.log(path_ + ": " + what + ": not imported");
        notImported.push_back(what);
        ++counts.refused;
      };
      if (ini_.Read(section.name, std::string(section.endWord) + number).empty()) {
        notTaken("no " + std::string(section.endWord));
        continue;
      }
      NewRecord record{&section, {}};
      const exchange::RecordKey* broken = nullptr;
      for (const exchange::RecordKey& key : section.keys) {
        auto value = ini_.Find(section.name, std::string(key.word) + number);
        if (key.kind == KeyKind::Boolean) {
          record.values.push_back({&key, {}, ExchangeBoolean(value)});
          continue;
        }
        std::string text = value.value_or("");
        if (HasLineBreak(text)) {
          broken = &key;
          break;
        }
        // The table keeps what fits; the record is compared as it would be kept.
        const auto size = static_cast<std::size_t>(def.FindField(key.field)->size);
        if (text.size() > size) {
          host_.log(path_ + ": " + std::string(section.name) + " " + std::string(key.word) + number + " is cut to " +
                    std::to_string(size) + " characters");
          text.resize(size);
        }
        record.values.push_back({&key, std::move(text)});
      }
      if (broken) {
        notTaken(std::string(broken->word) + " holds a line break");
        continue;
      }
      const bool caseSensitive = !section.caseField.empty() && FlagOf(record, section.caseField);
      if (!known.Add(section, [&](std::string_view field) { return TextOf(record, field); }, caseSensitive)) {
        ++counts.ignored;
        continue;
      }
      ++counts.added;
      records.push_back(std::move(record));
    }
    return records;
  }

  void Append(const NewRecord& record) {
    db::Table& table = host_.database.GetTable(record.section->table);
    table.Append();
    for (const RecordValue& v : record.values) {
      if (v.key->kind == KeyKind::Boolean)
        table.SetBool(v.key->field, v.flag);
      else
        table.SetString(v.key->field, v.text);
    }
    table.Post();
  }

 private:
  // The rules a section holds so far. A rule is there when the same texts
  // are, or, for a rule that ignores case, the same texts in another case
  // are held by a rule that ignores case too.
  class KnownRecords {
   public:
    // Adds the record whose field values `text(field)` gives; false when it
    // is there already.
    template <class Text>
    bool Add(const RecordSection& section, const Text& text, bool caseSensitive) {
      std::string exact;
      for (std::string_view field : section.duplicateFields)
        if (!field.empty()) exact += text(field) + '\0';
      const bool ignoresCase = section.duplicateIgnoresCase && !caseSensitive;
      std::string folded = ignoresCase ? rtl::FoldCase(exact) : std::string();
      if (exact_.contains(exact) || (ignoresCase && folded_.contains(folded))) return false;
      exact_.insert(std::move(exact));
      if (ignoresCase) folded_.insert(std::move(folded));
      return true;
    }

   private:
    std::unordered_set<std::string> exact_;
    std::unordered_set<std::string> folded_;
  };

  // The record numbers the keys of the section name (any key word of the
  // section, "_", a number without leading zeros), ascending.
  std::vector<std::uint64_t> RecordNumbers(const RecordSection& section) const {
    std::vector<std::uint64_t> numbers;
    for (const std::string& name : ini_.KeyNames(section.name)) {
      for (const exchange::RecordKey& key : section.keys) {
        const std::string prefix = rtl::FoldCase(std::string(key.word) + "_");
        if (!name.starts_with(prefix)) continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        if (digits.empty() || digits.size() > 18 || digits.front() == '0' ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
          continue;
        numbers.push_back(std::stoull(std::string(digits)));
      }
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
  }

  static std::string TextOf(const NewRecord& record, std::string_view field) {
    for (const RecordValue& v : record.values)
      if (v.key->field == field) return v.text;
    return {};
  }

  static bool FlagOf(const NewRecord& record, std::string_view field) {
    for (const RecordValue& v : record.values)
      if (v.key->field == field) return v.flag;
    return false;
  }

  ExchangeFileHost& host_;
  const std::string& path_;
  const ExchangeIni& ini_;
};

// Asks before options are replaced that are not empty: they go into the
// converted project files.
bool TakeOptions(ExchangeFileHost& host, const std::string& path,
                 const std::vector<std::pair<const exchange::OptionKey*, std::string>>& options) {
  std::string changes;
  bool replacesText = false;
  for (const auto& [option, value] : options) {
    const std::string& now = host.controls.Text(option->edit);
    if (now == value) continue;
    replacesText = replacesText || !now.empty();
    changes += "\n" + std::string(option->key) + ":\n    now: " + now + "\n    file: " + value;
  }
  if (!replacesText) return true;
  return host.messages.Show("The file " + rtl::PrintableName(path) +
                                " changes project options that go into the converted project files:\n" + changes +
                                "\n\nTake the project options of the file?",
                            "Attention", ui::MessageIcon::Question,
                            ui::MessageButtons::YesNo) == ui::MessageResult::Yes;
}

// Why a file is not imported at all.
class NotAnExchangeFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sections and keys of the exchange file at `path`. Throws
// NotAnExchangeFile with the cause when the file cannot be one (then
// nothing of it may change the project options), rtl::FileError when it
// cannot be read.
ExchangeIni ReadExchangeFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) throw NotAnExchangeFile("it is a folder, not a file");
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw NotAnExchangeFile("it is not a regular file");
  const std::optional<std::string> bytes = rtl::ReadFileBytes(path);
  if (!bytes) throw NotAnExchangeFile("the file does not exist");
  if (rtl::TrimView(*bytes).empty()) throw NotAnExchangeFile("the file is empty");
  if (engine::IsUtf16Text(*bytes))
    throw NotAnExchangeFile("it is UTF-16 text; an exchange file is UTF-8 or Windows-1252 text");
  if (bytes->find('\0') != std::string::npos) throw NotAnExchangeFile("it is not text (it holds NUL bytes)");
  ExchangeIni ini(DecodeExchangeBytes(*bytes));
  if (std::none_of(std::begin(exchange::kSectionNames), std::end(exchange::kSectionNames),
                   [&](std::string_view name) { return ini.HasSection(name); })) {
    std::string names;
    for (std::string_view name : exchange::kSectionNames) names += (names.empty() ? "[" : ", [") + std::string(name) + "]";
    throw NotAnExchangeFile("it holds none of the sections of an exchange file (" + names + ")");
  }
  return ini;
}

// The box at the end: the counts of every table, the records not imported
// (the first of them by name) and the file.
std::string ImportSummary(const ImportResult& r, const std::string& path) {
  auto counts = [](const char* what, const ImportSectionCounts& c) {
    return std::string(what) + ": " + std::to_string(c.added) + " added, " + std::to_string(c.ignored) + " ignored";
  };
  std::string text = "Added: " + std::to_string(r.classes.added) + " classes, ignored: " +
                     std::to_string(r.classes.ignored) + "\n" + counts("Properties", r.properties) + "\n" +
                     counts("Obsolete units", r.units) + "\n" + counts("User source lines", r.userSource);
  if (!r.notImported.empty()) {
    constexpr std::size_t kNamed = 20;
    text += "\n\nNot imported: " + std::to_string(r.notImported.size()) + " records";
    for (std::size_t i = 0; i < r.notImported.size() && i < kNamed; ++i) text += "\n  " + r.notImported[i];
    if (r.notImported.size() > kNamed) text += "\n  ... and " + std::to_string(r.notImported.size() - kNamed) + " more";
  }
  return text + "\n\nFile : " + rtl::PrintableName(path);
}

}  // namespace

ImportResult Vexa_ImportFile(ExchangeFileHost& host, const std::string& path) {
  ImportResult result;
  std::optional<ExchangeIni> read;
  try {
    read = ReadExchangeFile(path);
  } catch (const rtl::FileError& e) {
    host.messages.Show(e.what(), "Error", ui::MessageIcon::Error);
    return result;
  } catch (const NotAnExchangeFile& e) {
    host.messages.Show("Cannot import " + rtl::PrintableName(path) + ": " + rtl::PrintableName(e.what()), "Error",
                       ui::MessageIcon::Error);
    return result;
  }
  const ExchangeIni& ini = *read;
  Importer importer(host, path, ini);
  const auto options = importer.Options();
  result.optionsTaken = TakeOptions(host, path, options);

  ImportSectionCounts* counts[] = {&result.classes, &result.properties, &result.units, &result.userSource};
  try {
    // A row being edited in a grid counts as held once it holds anything.
    for (db::TableId id : db::kCustomTables) {
      db::Table& table = host.database.GetTable(id);
      if (table.State() == db::TableState::Browse) continue;
      if (table.Modified())
        table.Post();
      else
        table.Cancel();
    }
    std::vector<NewRecord> records;
    for (std::size_t i = 0; i < std::size(exchange::kRecordSections); ++i) {
      auto found = importer.Records(exchange::kRecordSections[i], *counts[i], result.notImported);
      records.insert(records.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    // All records or none.
    db::RuleDatabase::Transaction transaction(host.database);
    for (const NewRecord& record : records) importer.Append(record);
    transaction.Commit();
  } catch (const db::DbError& e) {
    host.messages.Show("Cannot import " + rtl::PrintableName(path) + ": " + rtl::PrintableName(e.what()), "Error",
                       ui::MessageIcon::Error);
    return ImportResult{};
  }
  if (result.optionsTaken)
    for (const auto& [option, value] : options) host.controls.SetText(option->edit, value);
  result.read = true;

  for (std::size_t i = 0; i < std::size(exchange::kRecordSections); ++i)
    host.log(path + ": " + std::string(exchange::kRecordSections[i].name) + ": " + std::to_string(counts[i]->added) +
             " added, " + std::to_string(counts[i]->ignored) + " already there, " + std::to_string(counts[i]->refused) +
             " not imported");
  host.messages.Show(ImportSummary(result, path), "Info", ui::MessageIcon::Information);
  return result;
}

}  // namespace vexa::app
