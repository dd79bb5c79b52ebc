// Forms: the root of a form file, its client area laid out like a control's,
// its style book, and loading and saving through the layer's classes.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/fmx/control.h"
#include "vexa/fmx/shapes.h"
#include "vexa/fmx/styles.h"

namespace vexa::fmx {

enum class TFormPosition {
  Designed,
  Default,
  DefaultPosOnly,
  DefaultSizeOnly,
  ScreenCenter,
  DesktopCenter,
  MainFormCenter,
  OwnerFormCenter
};
std::span<const std::string_view> EnumNames(TFormPosition);
constexpr std::string_view EnumPrefix(TFormPosition) { return "po"; }

enum class TFmxFormBorderStyle { None, Single, Sizeable, ToolWindow, SizeToolWin };
std::span<const std::string_view> EnumNames(TFmxFormBorderStyle);
constexpr std::string_view EnumPrefix(TFmxFormBorderStyle) { return "bs"; }

// A set of names the layer does not interpret ("[Desktop, iPhone]").
struct TNameSet {
  std::vector<std::string> names;
};
bool FromValue(const streaming::Value& value, TNameSet& out, streaming::LoadContext& context, std::string& error);
bool ToValue(const TNameSet& in, streaming::Value& out);

class TFormFactor : public streaming::Persistent {
 public:
  int Width = 0;
  int Height = 0;
  TNameSet Devices;
};

class TForm : public TFmxObject {
 public:
  TForm();

  std::string Caption;
  int Left = 0;
  int Top = 0;
  TFormPosition Position = TFormPosition::DefaultPosOnly;
  TFmxFormBorderStyle BorderStyle = TFmxFormBorderStyle::Sizeable;
  TFormFactor FormFactor;
  TBrush Fill;
  TBounds Padding{this};
  streaming::Ref<TStyleBook> StyleBook;
  std::string StyleLookup;
  int DesignerMasterStyle = 0;
  std::array<std::string, 8> Events;
  // The class the form text names ("TForm1"), written back in its place.
  std::string FormClassName;

  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientWidth(int v);
  void SetClientHeight(int v);
  QRectF ClientRect() const { return QRectF(0, 0, clientWidth_, clientHeight_); }

  void Realign() override;
  void Loaded() override;
  // Loads the style of every styled control of the form, then lays it out.
  void ApplyStyleLookups();

 private:
  int clientWidth_ = 640;
  int clientHeight_ = 480;
};

// The form of a form text: the root object is read as a form whatever its
// class name, every other class must be registered with FmxClasses(). Throws
// streaming::ReadError ("line N: ...").
std::unique_ptr<TForm> LoadForm(std::string_view text);
// The form as object text, values equal to their declared defaults left out.
std::string SaveForm(const TForm& form);

}  // namespace vexa::fmx
