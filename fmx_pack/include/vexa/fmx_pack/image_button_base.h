// What TImageButton and TImageSpeedButton share: a button whose style holds
// an image in a layout docked to one side of the caption or centred, sized
// from the picture and a padding. Each class names the parts of its own
// style resource.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "vexa/fmx/bitmap.h"
#include "vexa/fmx/image.h"
#include "vexa/fmx/shapes.h"
#include "vexa/fmx/styles.h"
#include "vexa/fmx_pack/bitmap_align.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx_pack {

// The names a class's style resource gives its parts, and the class's own
// name for objects made without a class table.
struct ImageButtonParts {
  std::string_view className;
  std::string_view imageLayout;
  std::string_view image;
};

// The text of the package's style resource of that name, found ignoring
// case; empty when the package has none.
std::string_view FindStyleResourceText(std::string_view name);

template <class TBase, const ImageButtonParts& kParts>
class TImageButtonOf : public TBase {
 public:
  TImageButtonOf();
  ~TImageButtonOf() override = default;

  const fmx::TBitmap& Bitmap() const { return *FBitmap; }
  TBitmapAlign BitmapAlign() const { return FBitmapAlign; }
  double BitmapWidth() const { return FBitmapWidth; }
  double BitmapHeight() const { return FBitmapHeight; }
  double BitmapPadding() const { return FBitmapPadding; }
  bool TextVisible() const { return FTextVisible; }

  void SetBitmap(const fmx::TBitmap& value);
  void SetBitmapAlign(TBitmapAlign value);
  void SetBitmapWidth(double value);
  void SetBitmapHeight(double value);
  void SetBitmapPadding(double value);
  void SetTextVisible(bool value);

  virtual std::string GetClassName() const;
  virtual std::string GetClassStyleName() const;

  // The picture, for the property table's "PNG" rows.
  fmx::TBitmap& BitmapForReading() { return *FBitmap; }

 protected:
  std::unique_ptr<fmx::TControl> GetStyleObject() override;
  void ApplyStyle() override;
  void UpdateImageLayout();
  void BitmapChange(fmx::TBitmap* sender);

  fmx::ObserverPtr<fmx::TLayout> FImageLayout;  // parts of the applied style, cleared when it is freed
  fmx::ObserverPtr<fmx::TImage> FImage;
  std::unique_ptr<fmx::TBitmap> FBitmap;

 private:
  TBitmapAlign FBitmapAlign = TBitmapAlign::baLeft;
  bool FTextVisible = true;
  double FBitmapHeight = 0;
  double FBitmapWidth = 0;
  double FBitmapPadding = 0;
};

template <class TBase, const ImageButtonParts& kParts>
TImageButtonOf<TBase, kParts>::TImageButtonOf() : FBitmap(std::make_unique<fmx::TBitmap>()) {
  FBitmap->OnChange = [this] { BitmapChange(FBitmap.get()); };
  FBitmapAlign = TBitmapAlign::baLeft;
  SetBitmapWidth(24);
  SetBitmapHeight(24);
  SetBitmapPadding(2);
  FTextVisible = true;
}

template <class TBase, const ImageButtonParts& kParts>
std::string TImageButtonOf<TBase, kParts>::GetClassName() const {
  return std::string(this->classInfo() ? this->classInfo()->name : kParts.className);
}

template <class TBase, const ImageButtonParts& kParts>
std::string TImageButtonOf<TBase, kParts>::GetClassStyleName() const {
  const std::string name = GetClassName();
  return (name.empty() ? name : name.substr(1)) + "style";
}

template <class TBase, const ImageButtonParts& kParts>
std::unique_ptr<fmx::TControl> TImageButtonOf<TBase, kParts>::GetStyleObject() {
  if (!this->StyleLookup().empty()) return TBase::GetStyleObject();
  std::string_view text = FindStyleResourceText(GetClassStyleName());
  // A descendant without a resource of its own shows its nearest base's.
  for (const streaming::ClassInfo* c = this->classInfo(); text.empty() && c; c = c->parent)
    if (!c->name.empty()) text = FindStyleResourceText(std::string(c->name.substr(1)) + "style");
  return text.empty() ? nullptr : fmx::LoadStyleFromText(text);
}

template <class TBase, const ImageButtonParts& kParts>
void TImageButtonOf<TBase, kParts>::ApplyStyle() {
  TBase::ApplyStyle();
  FImageLayout = dynamic_cast<fmx::TLayout*>(this->FindStyleResource(kParts.imageLayout));
  FImage = dynamic_cast<fmx::TImage*>(this->FindStyleResource(kParts.image));
  if (FImage) FImage->Bitmap().Assign(*FBitmap);
  this->Repaint();
  SetTextVisible(FTextVisible);
  UpdateImageLayout();
}

// The picture is drawn BitmapWidth x BitmapHeight, centred in its layout: a
// layout docked to a side is the picture and BitmapPadding on either side of
// it. (An image that filled the layout, as styles have it, made the picture
// as large as the padded layout and as the button.)
template <class TBase, const ImageButtonParts& kParts>
void TImageButtonOf<TBase, kParts>::UpdateImageLayout() {
  using fmx::TAlignLayout;
  if (FImage) {
    FImage->SetAlign(TAlignLayout::Center);
    FImage->SetWidth(FBitmapWidth);
    FImage->SetHeight(FBitmapHeight);
    if (FImageLayout) {
      switch (FBitmapAlign) {
        case TBitmapAlign::baTop:
          FImageLayout->SetAlign(TAlignLayout::Top);
          break;
        case TBitmapAlign::baLeft:
          FImageLayout->SetAlign(TAlignLayout::Left);
          break;
        case TBitmapAlign::baRight:
          FImageLayout->SetAlign(TAlignLayout::Right);
          break;
        case TBitmapAlign::baBottom:
          FImageLayout->SetAlign(TAlignLayout::Bottom);
          break;
        default:
          FImageLayout->SetAlign(TAlignLayout::Center);
          break;
      }
    }
  }
  if (FImageLayout) {
    FImageLayout->Padding.SetRect(0, 0, 0, 0);
    switch (FBitmapAlign) {
      case TBitmapAlign::baLeft:
      case TBitmapAlign::baRight:
        FImageLayout->SetWidth(FBitmapWidth + 2 * FBitmapPadding);
        break;
      case TBitmapAlign::baTop:
      case TBitmapAlign::baBottom:
        FImageLayout->SetHeight(FBitmapHeight + 2 * FBitmapPadding);
        break;
      default:
        break;  // centred: the alignment keeps its size
    }
    if (FBitmap) FImageLayout->SetVisible(FBitmap->Height() != 0);
  }
}

template <class TBase, const ImageButtonParts& kParts>
void TImageButtonOf<TBase, kParts>::BitmapChange(fmx::TBitmap*) {
  if (FImage) {
    FImage->Bitmap().Assign(*FBitmap);
    FBitmapWidth = FBitmap->Width();
    FBitmapHeight = FBitmap->Height();
  } else {
    FBitmapWidth = 24;
    FBitmapHeight = 24;
  }
  if (FImageLayout && FBitmap) FImageLayout->SetVisible(FBitmap->Height() != 0);
}

template <class TBase, const ImageButtonParts& kParts>
void TImageButtonOf<TBase, kParts>::SetBitmap(const fmx::TBitmap& value) {
  FBitmap->Assign(value);
  ApplyStyle();
  this->Repaint();
}

template <class TBase, const ImageButtonParts& kParts>
void TImageButtonOf<TBase, kParts>::SetBitmapAlign(TBitmapAlign value) {
  FBitmapAlign = value;
  UpdateImageLayout();
}

template <class TBase, const ImageButtonParts& kParts>
void TImageButtonOf<TBase, kParts>::SetBitmapWidth(double value) {
  FBitmapWidth = value;
  UpdateImageLayout();
}

template <class TBase, const ImageButtonParts& kParts>
void TImageButtonOf<TBase, kParts>::SetBitmapHeight(double value) {
  FBitmapHeight = value;
  if (FImage) FImage->SetHeight(value);
  UpdateImageLayout();
}

template <class TBase, const ImageButtonParts& kParts>
void TImageButtonOf<TBase, kParts>::SetBitmapPadding(double value) {
  FBitmapPadding = value;
  UpdateImageLayout();
}

template <class TBase, const ImageButtonParts& kParts>
void TImageButtonOf<TBase, kParts>::SetTextVisible(bool value) {
  FTextVisible = value;  // kept with the form; the caption shows whatever it says
}

namespace detail {

template <class C>
fmx::TBitmap& PictureOf(streaming::Persistent& object) {
  return dynamic_cast<C&>(object).BitmapForReading();
}

// The glyph as the converter writes it: a multi-resolution bitmap whose
// picture becomes the button's Bitmap. Read only.
template <class C>
bool SetLegacyMultiResBitmap(streaming::Persistent& object, const streaming::Value& value,
                             streaming::LoadContext& context, std::string& error) {
  fmx::TFixedMultiResBitmap bitmaps;
  if (!streaming::FromValue(value, bitmaps, context, error)) return false;
  if (const fmx::TBitmap* picture = fmx::BitmapAtScale1(bitmaps))
    dynamic_cast<C&>(object).BitmapForReading().Assign(*picture);
  return true;
}

}  // namespace detail

// The published properties, in the order the classes declare them.
// clang-format off
template <class C>
constexpr streaming::PropertyInfo kImageButtonProps[] = {
    fmx::PngProp<&detail::PictureOf<C>>("Bitmap.PNG"),
    streaming::Accessor<&C::BitmapAlign, &C::SetBitmapAlign>("BitmapAlign", "baLeft"),
    streaming::Accessor<&C::BitmapWidth, &C::SetBitmapWidth>("BitmapWidth", "24"),
    streaming::Accessor<&C::BitmapHeight, &C::SetBitmapHeight>("BitmapHeight", "24"),
    streaming::Accessor<&C::BitmapPadding, &C::SetBitmapPadding>("BitmapPadding", "2"),
    streaming::Accessor<&C::TextVisible, &C::SetTextVisible>("TextVisible"),
    {"MultiResBitmap", &detail::SetLegacyMultiResBitmap<C>},
};
// clang-format on

}  // namespace vexa::fmx_pack
