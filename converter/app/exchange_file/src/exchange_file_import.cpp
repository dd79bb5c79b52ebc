// "Import": the project options and the new records of a .vexa file.
#include <unordered_set>

#include "exchange_layout.h"
#include "vexa/app/exchange_file.h"
#include "vexa/app/exchange_text.h"
#include "vexa/engine/templates.h"
#include "vexa/rtl/text.h"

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

  // The records of a section that the table does not hold yet, in file order.
  std::vector<NewRecord> Records(const RecordSection& section, ImportSectionCounts& counts) {
    db::Table& table = host_.database.GetTable(section.table);
    const db::TableDef& def = table.Definition();
    // What tells a record, as the table holds it and as each record of the
    // file adds it: compared as data, never made part of a query.
    std::unordered_set<std::string> known;
    for (const db::Table::Record& row : table.Records())
      known.insert(RecordIdentity(section, [&](std::string_view field) -> const std::string& {
        return row.values[static_cast<std::size_t>(def.FieldIndex(field))].AsString();
      }));
    std::vector<NewRecord> records;
    for (int n = 1; n <= exchange::kMaxRecords; ++n) {
      const std::string number = "_" + std::to_string(n);
      if (ini_.Read(section.name, std::string(section.endWord) + number).empty()) break;
      NewRecord record{&section, {}};
      bool refused = false;
      for (const exchange::RecordKey& key : section.keys) {
        auto value = ini_.Find(section.name, std::string(key.word) + number);
        if (key.kind == KeyKind::Boolean) {
          record.values.push_back({&key, {}, ExchangeBoolean(value)});
          continue;
        }
        std::string text = value.value_or("");
        if (HasLineBreak(text)) {
          host_.log(path_ + ": " + std::string(section.name) + " " + std::string(key.word) + number +
                    " holds a line break: the record is not imported");
          refused = true;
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
      if (refused) {
        ++counts.refused;
        continue;
      }
      std::string identity =
          RecordIdentity(section, [&](std::string_view field) -> const std::string& { return ValueOf(record, field); });
      if (!known.insert(std::move(identity)).second) {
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
  // One field's part of what tells a record: folded where the section
  // compares ignoring case.
  static std::string Identity(const RecordSection& section, const std::string& value) {
    return (section.duplicateIgnoresCase ? rtl::FoldCase(value) : value) + '\0';
  }

  // What tells a record: the parts of its duplicate fields, each field's
  // value given by `fieldValue(field)`.
  template <class FieldValue>
  static std::string RecordIdentity(const RecordSection& section, const FieldValue& fieldValue) {
    std::string identity;
    for (std::string_view field : section.duplicateFields)
      if (!field.empty()) identity += Identity(section, fieldValue(field));
    return identity;
  }

  static const std::string& ValueOf(const NewRecord& record, std::string_view field) {
    for (const RecordValue& v : record.values)
      if (v.key->field == field) return v.text;
    static const std::string none;
    return none;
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
  return host.messages.Show(
             "The file " + path + " changes project options that go into the converted project files:\n" + changes +
                 "\n\nTake the project options of the file?",
             "Attention", ui::MessageIcon::Question, ui::MessageButtons::YesNo) == ui::MessageResult::Yes;
}

}  // namespace

ImportResult Vexa_ImportFile(ExchangeFileHost& host, const std::string& path) {
  ImportResult result;
  std::string bytes;
  try {
    bytes = rtl::ReadFileBytes(path).value_or("");
  } catch (const rtl::FileError& e) {
    host.messages.Show(e.what(), "Error", ui::MessageIcon::Error);
    return result;
  }
  const ExchangeIni ini(DecodeExchangeBytes(bytes));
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
      auto found = importer.Records(exchange::kRecordSections[i], *counts[i]);
      records.insert(records.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    // All records or none.
    db::RuleDatabase::Transaction transaction(host.database);
    for (const NewRecord& record : records) importer.Append(record);
    transaction.Commit();
  } catch (const db::DbError& e) {
    host.messages.Show("Cannot import " + path + ": " + e.what(), "Error", ui::MessageIcon::Error);
    return ImportResult{};
  }
  if (result.optionsTaken)
    for (const auto& [option, value] : options) host.controls.SetText(option->edit, value);
  result.read = true;

  for (std::size_t i = 0; i < std::size(exchange::kRecordSections); ++i)
    host.log(path + ": " + std::string(exchange::kRecordSections[i].name) + ": " + std::to_string(counts[i]->added) +
             " added, " + std::to_string(counts[i]->ignored) + " already there, " + std::to_string(counts[i]->refused) +
             " refused");
  host.messages.Show("Added: " + std::to_string(result.classes.added) +
                         " classes, ignored: " + std::to_string(result.classes.ignored) + "\n\nFile : " + path,
                     "Info", ui::MessageIcon::Information);
  return result;
}

}  // namespace vexa::app
