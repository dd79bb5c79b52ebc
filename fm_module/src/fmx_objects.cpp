// FireMonkey bitmaps, image controls and image lists, and their object text.
#include "vexa/fm_module/fmx_objects.h"

#include <filesystem>

#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_text.h"

namespace vexa::fm_module {

namespace st = vexa::streaming;

namespace {

st::Property Prop(std::string name, st::Value value) { return {std::move(name), std::move(value), 0}; }

// Takes the bitmap's PNG: a photo's is large.
st::Value MultiResBitmap(FmxBitmap&& bitmap) {
  std::vector<st::CollectionItem> items(1);
  if (!bitmap.IsEmpty()) {
    items[0].properties.push_back(Prop("Width", st::IntegerValue(bitmap.width)));
    items[0].properties.push_back(Prop("Height", st::IntegerValue(bitmap.height)));
    items[0].properties.push_back(Prop("PNG", st::BinaryValue(std::move(bitmap.png))));
  }
  return st::CollectionValue(std::move(items));
}

}  // namespace

std::string LoadFromFile(FmxBitmap& bitmap, const std::string& path, const graphics::PictureLimits& limits) {
  bitmap = {};
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return ec.message();
  if (size > limits.maxFileBytes)
    return "the picture file is too large: " + std::to_string(size) + " bytes, at most " +
           std::to_string(limits.maxFileBytes);
  std::optional<std::string> bytes;
  try {
    bytes = rtl::ReadFileBytes(path);
  } catch (const rtl::FileError& e) {
    return e.what();
  }
  if (!bytes) return "the file is gone";
  const graphics::DecodedPicture picture = graphics::DecodePicture(*bytes, limits);
  if (!picture.ok()) return picture.reason;
  std::string png = graphics::EncodePng(picture.image);
  if (png.empty()) return "the picture cannot be written as PNG";
  bitmap.width = picture.image.width();
  bitmap.height = picture.image.height();
  bitmap.png = std::move(png);
  return {};
}

std::string MyComponentToStringProc(FmxImage image) {
  st::ObjectNode node;
  node.className = "TImage";
  node.properties.push_back(Prop("MultiResBitmap", MultiResBitmap(std::move(image.bitmap))));
  node.properties.push_back(Prop("Width", st::FloatValue(image.width)));
  node.properties.push_back(Prop("Height", st::FloatValue(image.height)));
  return st::WriteObjectText(node);
}

std::string MyComponentToStringProc(const FmxImageList& list) {
  st::ObjectNode node;
  node.name = list.name;
  node.className = "TImageList";
  std::vector<st::CollectionItem> source;
  for (const FmxSourceItem& s : list.source) {
    st::CollectionItem item;
    item.properties.push_back(Prop("MultiResBitmap", MultiResBitmap(FmxBitmap(s.bitmap))));
    item.properties.push_back(Prop("Name", st::StringValue(s.name)));
    source.push_back(std::move(item));
  }
  node.properties.push_back(Prop("Source", st::CollectionValue(std::move(source))));
  // One destination per source, as the IDE fills a list: a single layer that
  // names the source and covers its picture. ImageIndex counts these.
  std::vector<st::CollectionItem> destination;
  for (const FmxSourceItem& s : list.source) {
    st::CollectionItem layer;
    layer.properties.push_back(Prop("Name", st::StringValue(s.name)));
    if (!s.bitmap.IsEmpty()) {
      layer.properties.push_back(Prop("SourceRect.Right", st::FloatValue(s.bitmap.width)));
      layer.properties.push_back(Prop("SourceRect.Bottom", st::FloatValue(s.bitmap.height)));
    }
    st::CollectionItem item;
    item.properties.push_back(Prop("Layers", st::CollectionValue({std::move(layer)})));
    destination.push_back(std::move(item));
  }
  node.properties.push_back(Prop("Destination", st::CollectionValue(std::move(destination))));
  node.properties.push_back(Prop("Left", st::IntegerValue(list.left)));
  node.properties.push_back(Prop("Top", st::IntegerValue(list.top)));
  return st::WriteObjectText(node);
}

}  // namespace vexa::fm_module
