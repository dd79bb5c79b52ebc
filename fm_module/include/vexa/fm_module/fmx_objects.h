// The few FireMonkey objects the FM module works with (a bitmap, an image
// control, an image list) and their object text as FireMonkey streams it:
// a multi-resolution bitmap is a collection with one item holding "Width",
// "Height" and the PNG data ("PNG = {...}"), or no properties when nothing
// was loaded.
#pragma once

#include <string>
#include <vector>

#include "vexa/graphics/picture_codec.h"

namespace vexa::fm_module {

struct FmxBitmap {
  int width = 0;
  int height = 0;
  std::string png;
  bool IsEmpty() const { return png.empty(); }
};

// Loads a picture file by its content, whatever its name says. Returns the
// reason when it cannot (the bitmap is then left empty).
std::string LoadFromFile(FmxBitmap& bitmap, const std::string& path, const graphics::PictureLimits& limits = {});

// An image control created without an owner: no name, the default size.
struct FmxImage {
  FmxBitmap bitmap;
  double width = 100;
  double height = 100;
};

struct FmxSourceItem {
  std::string name;
  FmxBitmap bitmap;
};

// Its object text holds one destination item per source item, naming it.
struct FmxImageList {
  std::string name;
  std::vector<FmxSourceItem> source;
  int left = 0;
  int top = 0;
};

// The object text of a component, CR LF after every line. The image is taken
// whole: its PNG moves into the text's value instead of being copied.
std::string MyComponentToStringProc(FmxImage image);
std::string MyComponentToStringProc(const FmxImageList& list);

}  // namespace vexa::fm_module
