// The data-set stand-in: fields, data sets, data sources and field links.
#include "vexa/reports/vcl_db.h"

#include <algorithm>

namespace vexa::reports {

TField& TDataSet::AddField(const std::string& name, TFieldType type) {
  return *fields_.emplace_back(std::make_unique<TField>(name, type));
}

TField* TDataSet::FindField(std::string_view name) const {
  for (const auto& field : fields_)
    if (streaming::EqualsNoCase(field->FieldName, name)) return field.get();
  return nullptr;
}

void TDataSet::SetValue(std::string_view fieldName, const std::string& value) {
  if (TField* field = FindField(fieldName)) field->AsString = value;
  DataChanged();
}

void TDataSet::DataChanged() {
  std::erase_if(sources_, [](const Watched<TDataSource>& s) { return !s; });
  for (const Watched<TDataSource>& source : std::vector(sources_))
    if (TDataSource* s = source.get()) s->DataChanged();
}

TDataSource::~TDataSource() {
  for (TFieldDataLink* link : links_) link->source_ = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (TDataSet* old = dataSet_.get())
    std::erase_if(old->sources_, [this](const Watched<TDataSource>& s) { return s.get() == this || !s; });
  dataSet_ = dataSet;
  if (dataSet) dataSet->sources_.emplace_back(this);
  DataChanged();
}

void TDataSource::DataChanged() {
  for (TFieldDataLink* link : std::vector(links_)) link->DataChanged();
}

TFieldDataLink::~TFieldDataLink() {
  if (TDataSource* source = source_.get()) std::erase(source->links_, this);
}

void TFieldDataLink::SetDataSource(TDataSource* source) {
  if (source == source_.get()) return;
  if (TDataSource* old = source_.get()) std::erase(old->links_, this);
  source_ = source;
  if (source) source->links_.push_back(this);
  DataChanged();
}

void TFieldDataLink::SetFieldName(const std::string& name) {
  if (name == fieldName_) return;
  fieldName_ = name;
  DataChanged();
}

TField* TFieldDataLink::Field() const {
  const TDataSource* source = source_.get();
  const TDataSet* dataSet = source ? source->DataSet() : nullptr;
  return dataSet && !fieldName_.empty() ? dataSet->FindField(fieldName_) : nullptr;
}

void TFieldDataLink::DataChanged() {
  if (OnDataChange && Field()) OnDataChange();
}

}  // namespace vexa::reports
