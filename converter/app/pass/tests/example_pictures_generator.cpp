// vexa-example-pictures: writes the two picture forms of the example project,
// their pictures drawn here pixel by pixel:
//
//   Gallery.dfm  object text: a JPEG photo in a TImage, a TImageList of three
//                masked toolbar icons, a TPngImageList of two PNG state icons;
//   Splash.dfm   a streamed (binary) form: a bitmap logo in a TImage, a label
//                and a timer.
//
//   vexa-example-pictures <examples folder>
//
// The JPEG and PNG bytes come from the encoders of this machine, so a run
// elsewhere may give other bytes for the same pixels; the forms are committed
// as they were written once.
#include <QBuffer>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "vexa/graphics/testing/picture_builders.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/streamed_form_writer.h"

namespace {

using namespace vexa::streaming;
using vexa::graphics::testing::BuildBmp;
using vexa::graphics::testing::BuildImageList;
using vexa::graphics::testing::Put32;

constexpr QRgb kClear = 0;

Property P(std::string name, Value value) { return Property{std::move(name), std::move(value)}; }
Property Int(std::string name, std::int64_t n) { return P(std::move(name), IntegerValue(n)); }
Property Ident(std::string name, std::string id) { return P(std::move(name), IdentifierValue(std::move(id))); }
Property Text(std::string name, std::string text) { return P(std::move(name), StringValue(std::move(text))); }

ObjectNode Object(std::string name, std::string className, std::vector<Property> properties,
                  std::vector<ObjectNode> children = {}) {
  ObjectNode node;
  node.name = std::move(name);
  node.className = std::move(className);
  node.properties = std::move(properties);
  node.children = std::move(children);
  return node;
}

std::string Encoded(const QImage& image, const char* format, int quality = -1) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

std::string WithLength(const std::string& bytes) {
  std::string s;
  Put32(s, static_cast<std::uint32_t>(bytes.size()));
  return s + bytes;
}

// A picture's graphic as "Picture.Data" holds it: class name, length, data.
std::string GraphicValue(const std::string& graphicClass, const std::string& data) {
  return std::string(1, static_cast<char>(graphicClass.size())) + graphicClass + WithLength(data);
}

// ---- The pictures -------------------------------------------------------------

// A landscape: sky fading to the horizon, a sun, green hills.
QImage Photo() {
  QImage img(96, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      const int hill = 42 + static_cast<int>(6 * std::sin(x / 11.0));
      QRgb c = qRgb(90 + y * 2, 150 + y, 235);
      if ((x - 70) * (x - 70) + (y - 16) * (y - 16) <= 81) c = qRgb(255, 214, 64);
      if (y >= hill) c = qRgb(40 + (y - hill) * 3, 150 - (y - hill) * 2, 60);
      img.setPixel(x, y, c);
    }
  return img;
}

QImage Blank16() {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(kClear);
  return img;
}

void Fill(QImage& img, int x0, int y0, int x1, int y1, QRgb c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) img.setPixel(x, y, c);
}

// A page with a folded corner.
QImage NewIcon() {
  QImage img = Blank16();
  Fill(img, 3, 1, 12, 14, qRgb(96, 96, 96));
  Fill(img, 4, 2, 11, 13, qRgb(255, 255, 255));
  Fill(img, 10, 1, 12, 3, kClear);
  Fill(img, 9, 2, 9, 4, qRgb(96, 96, 96));
  Fill(img, 9, 4, 11, 4, qRgb(96, 96, 96));
  return img;
}

// A yellow folder.
QImage OpenIcon() {
  QImage img = Blank16();
  Fill(img, 1, 3, 6, 4, qRgb(200, 150, 20));
  Fill(img, 1, 5, 14, 13, qRgb(200, 150, 20));
  Fill(img, 2, 6, 13, 12, qRgb(250, 210, 80));
  return img;
}

// A blue disk with a white label.
QImage SaveIcon() {
  QImage img = Blank16();
  Fill(img, 1, 1, 14, 14, qRgb(30, 70, 160));
  Fill(img, 4, 2, 11, 6, qRgb(255, 255, 255));
  Fill(img, 5, 10, 10, 14, qRgb(180, 180, 190));
  return img;
}

// A green tick on a soft round ground, with partly transparent edges.
QImage OkIcon() {
  QImage img = Blank16();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double d = std::hypot(x - 7.5, y - 7.5);
      if (d < 7.5) img.setPixel(x, y, qRgba(60, 170, 70, d > 6.5 ? 128 : 255));
    }
  for (int i = 0; i < 3; ++i) Fill(img, 4 + i, 8 + i, 4 + i, 9 + i, qRgb(255, 255, 255));
  for (int i = 0; i < 5; ++i) Fill(img, 7 + i, 9 - i, 7 + i, 10 - i, qRgb(255, 255, 255));
  return img;
}

// An amber warning triangle with a dark mark.
QImage WarningIcon() {
  QImage img = Blank16();
  for (int y = 1; y < 15; ++y) {
    const int half = y / 2;
    Fill(img, 7 - half, y, 8 + half, y, qRgb(240, 170, 0));
  }
  Fill(img, 7, 5, 8, 10, qRgb(40, 40, 40));
  Fill(img, 7, 12, 8, 13, qRgb(40, 40, 40));
  return img;
}

// A blue square with a white V: the demo's logo.
QImage Logo() {
  QImage img(48, 48, QImage::Format_RGB32);
  img.fill(qRgb(255, 255, 255));
  Fill(img, 2, 2, 45, 45, qRgb(20, 90, 200));
  for (int y = 10; y < 38; ++y) {
    const int off = (y - 10) * 14 / 28;
    Fill(img, 9 + off, y, 13 + off, y, qRgb(255, 255, 255));
    Fill(img, 34 - off, y, 38 - off, y, qRgb(255, 255, 255));
  }
  return img;
}

// ---- The forms ----------------------------------------------------------------

std::vector<Property> FormProperties(const std::string& caption, int height, int width) {
  return {Int("Left", 0),
          Int("Top", 0),
          Text("Caption", caption),
          Int("ClientHeight", height),
          Int("ClientWidth", width),
          Ident("Color", "clBtnFace"),
          Ident("Font.Charset", "DEFAULT_CHARSET"),
          Ident("Font.Color", "clWindowText"),
          Int("Font.Height", -11),
          Text("Font.Name", "Tahoma"),
          P("Font.Style", SetValue({})),
          Ident("Position", "poScreenCenter"),
          Int("PixelsPerInch", 96),
          Int("TextHeight", 13)};
}

CollectionItem PngItem(const std::string& name, const QImage& image) {
  CollectionItem item;
  item.properties = {Ident("Background", "clWindow"), Text("Name", name),
                     P("PngImage.Data", BinaryValue(Encoded(image, "PNG")))};
  return item;
}

ObjectNode Gallery() {
  const std::vector<QImage> tools{NewIcon(), OpenIcon(), SaveIcon()};
  const std::vector<QImage> states{OkIcon(), WarningIcon()};
  ObjectNode form = Object("frmGallery", "TfrmGallery", FormProperties("Picture Gallery", 200, 320));
  form.children = {
      Object("imgPhoto", "TImage",
             {Int("Left", 16), Int("Top", 16), Int("Width", 96), Int("Height", 64), Text("Hint", "A landscape"),
              P("Picture.Data", BinaryValue(GraphicValue("TJPEGImage", Encoded(Photo(), "JPEG", 90))))}),
      Object("lblCaption", "TLabel",
             {Int("Left", 128), Int("Top", 16), Int("Width", 150), Int("Height", 13),
              Text("Caption", "Pictures carried to FireMonkey")}),
      Object("btnClose", "TBitBtn",
             {Int("Left", 224), Int("Top", 160), Int("Width", 80), Int("Height", 25), Ident("Kind", "bkClose"),
              Int("TabOrder", 0)}),
      Object("ilToolbar", "TImageList",
             {Int("Left", 16), Int("Top", 152), P("Bitmap", BinaryValue(BuildImageList(tools, 16, 16, 4, true, 24)))}),
      Object("pilStates", "TPngImageList",
             {P("PngImages", CollectionValue({PngItem("ok", states[0]), PngItem("warning", states[1])})),
              Int("Left", 56), Int("Top", 152), P("Bitmap", BinaryValue(BuildImageList(states, 16, 16, 4, true, 32)))}),
  };
  return form;
}

ObjectNode Splash() {
  std::vector<Property> props = FormProperties("Vexa Demo", 120, 320);
  props.insert(props.begin() + 2, Ident("BorderStyle", "bsNone"));
  ObjectNode form = Object("frmSplash", "TfrmSplash", std::move(props));
  form.children = {
      Object("imgLogo", "TImage",
             {Int("Left", 16), Int("Top", 36), Int("Width", 48), Int("Height", 48),
              P("Picture.Data", BinaryValue(GraphicValue("TBitmap", BuildBmp(Logo(), {}))))}),
      Object("lblWelcome", "TLabel",
             {Int("Left", 80), Int("Top", 52), Int("Width", 160), Int("Height", 13),
              Text("Caption", "Welcome to the Vexa demo")}),
      Object("tmrClose", "TTimer",
             {Int("Interval", 2000), Ident("OnTimer", "tmrCloseTimer"), Int("Left", 280), Int("Top", 8)}),
  };
  return form;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vexa-example-pictures <examples folder>\n");
    return 2;
  }
  const std::string folder = vexa::rtl::IncludeTrailingSeparator(argv[1]);
  try {
    vexa::rtl::WriteFileBytes(folder + "Gallery.dfm", WriteObjectText(Gallery()));
    vexa::rtl::WriteFileBytes(folder + "Splash.dfm", vexa::testing::WriteStreamedForm(Splash()));
  } catch (const vexa::rtl::FileError& e) {
    std::fprintf(stderr, "vexa-example-pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
