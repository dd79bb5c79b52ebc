// Forms: their table, their client area and loading and saving.
#include "vexa/fmx/form.h"

#include <array>

#include "vexa/fmx/classes.h"
#include "vexa/fmx/property_helpers.h"
#include "vexa/fmx/registry.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

namespace {

constexpr std::array<std::string_view, 8> kPositionNames{"poDesigned",        "poDefault",        "poDefaultPosOnly",
                                                         "poDefaultSizeOnly", "poScreenCenter",   "poDesktopCenter",
                                                         "poMainFormCenter",  "poOwnerFormCenter"};
constexpr std::array<std::string_view, 5> kBorderStyleNames{"bsNone", "bsSingle", "bsSizeable", "bsToolWindow",
                                                            "bsSizeToolWin"};

// clang-format off
constexpr st::PropertyInfo kFormFactorProps[] = {
    st::Prop<&TFormFactor::Width>("Width", "0"),
    st::Prop<&TFormFactor::Height>("Height", "0"),
    st::Prop<&TFormFactor::Devices>("Devices", "[]"),
};
constexpr st::ClassInfo kFormFactorClass{"TFormFactor", nullptr, nullptr, kFormFactorProps};

constexpr st::PropertyInfo kFormProps[] = {
    st::Prop<&TForm::Left>("Left", "0"),
    st::Prop<&TForm::Top>("Top", "0"),
    st::Prop<&TForm::Caption>("Caption", "''"),
    st::Accessor<&TForm::ClientHeight, &TForm::SetClientHeight>("ClientHeight"),
    st::Accessor<&TForm::ClientWidth, &TForm::SetClientWidth>("ClientWidth"),
    st::Prop<&TForm::Position>("Position", "poDefaultPosOnly"),
    st::Prop<&TForm::BorderStyle>("BorderStyle", "bsSizeable"),
    st::Nested<&TForm::FormFactor>("FormFactor", kFormFactorClass),
    st::Nested<&TForm::Fill>("Fill", kFillClass),
    st::Nested<&TForm::Padding>("Padding", kBoundsClass),
    st::Prop<&TForm::StyleBook>("StyleBook"),
    st::Prop<&TForm::StyleLookup>("StyleLookup", "''"),
    st::Prop<&TForm::DesignerMasterStyle>("DesignerMasterStyle", "0"),
    EventProp<&TForm::Events, 0>("OnCreate"),
    EventProp<&TForm::Events, 1>("OnDestroy"),
    EventProp<&TForm::Events, 2>("OnShow"),
    EventProp<&TForm::Events, 3>("OnHide"),
    EventProp<&TForm::Events, 4>("OnClose"),
    EventProp<&TForm::Events, 5>("OnCloseQuery"),
    EventProp<&TForm::Events, 6>("OnActivate"),
    EventProp<&TForm::Events, 7>("OnResize"),
};
// clang-format on

void ApplyStyleLookupsBelow(st::Component& object) {
  for (const auto& child : object.children()) {
    if (auto* styled = dynamic_cast<TStyledControl*>(child.get())) styled->ApplyStyleLookup();
    ApplyStyleLookupsBelow(*child);
  }
}

}  // namespace

constexpr st::ClassInfo kFormClass{"TForm", &kFmxObjectClass, &st::MakeObject<TForm>, kFormProps};

std::span<const std::string_view> EnumNames(TFormPosition) { return kPositionNames; }
std::span<const std::string_view> EnumNames(TFmxFormBorderStyle) { return kBorderStyleNames; }

bool FromValue(const st::Value& value, TNameSet& out, st::LoadContext&, std::string& error) {
  if (value.kind != st::ValueKind::Set) {
    error = "expected a set";
    return false;
  }
  out.names = value.elements;
  return true;
}

bool ToValue(const TNameSet& in, st::Value& out) {
  out = st::SetValue(in.names);
  return true;
}

TForm::TForm() = default;

void TForm::SetClientWidth(int v) {
  if (v < 0 || v == clientWidth_) return;
  clientWidth_ = v;
  Realign();
}

void TForm::SetClientHeight(int v) {
  if (v < 0 || v == clientHeight_) return;
  clientHeight_ = v;
  Realign();
}

void TForm::Realign() {
  std::vector<TControl*> controls;
  for (const auto& child : children())
    if (auto* control = dynamic_cast<TControl*>(child.get())) controls.push_back(control);
  AlignChildren(controls, ClientRect(), Padding.Inset(ClientRect()));
}

void TForm::Loaded() { Realign(); }

void TForm::ApplyStyleLookups() {
  ApplyStyleLookupsBelow(*this);
  Realign();
}

std::unique_ptr<TForm> LoadForm(std::string_view text) {
  st::ParseResult parsed = st::ParseObjectText(text);
  if (!parsed.ok()) throw st::ReadError(parsed.error->line, parsed.error->message);
  std::unique_ptr<st::Component> root = st::ReadComponent(parsed.root, FmxClasses(), &kFormClass);
  std::unique_ptr<TForm> form(static_cast<TForm*>(root.release()));
  form->FormClassName = parsed.root.className;
  return form;
}

std::string SaveForm(const TForm& form) { return st::WriteObjectText(st::WriteComponent(form, form.FormClassName)); }

}  // namespace vexa::fmx
