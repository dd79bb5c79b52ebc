// Pictures as VCL form values hold them ("Picture.Data", "Glyph.Data",
// "PngImage.Data" and the like, already turned from hex into bytes): an
// optional class-name prefix (a length byte, then the graphic class name such
// as "TBitmap" or "TPngImage"), an optional 32-bit length of what follows,
// then the picture file itself, whose format is told by its content.
//
// Nothing here decodes pixels; the headers are checked far enough that a cut
// or garbled picture is refused with a reason instead of reaching a decoder.
#pragma once

#include <string>
#include <string_view>

namespace vexa::graphics {

enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Gif, Ico, Emf, Wmf };

// "BMP", "PNG", "JPEG", "GIF", "ICO", "EMF", "WMF"; "unknown".
std::string_view FormatName(PictureFormat format);

struct SniffResult {
  PictureFormat format = PictureFormat::Unknown;
  std::string reason;  // Unknown: why the bytes are not a usable picture
};

// The format of a picture file from its magic, its headers checked: a bitmap
// with or without its file header (as glyph streams and image lists hold
// it), PNG, JPEG, GIF, icon, and the two metafile formats.
SniffResult SniffPicture(std::string_view bytes);

enum class PictureStatus {
  Picture,  // `bytes` holds a picture file
  Empty,    // the value holds no picture
  Skipped,  // a metafile: recognised, not converted
  Invalid,  // cut short, garbled or of no known format
};

struct PictureData {
  PictureStatus status = PictureStatus::Invalid;
  PictureFormat format = PictureFormat::Unknown;
  std::string className;  // the class-name prefix, empty when the value has none
  // Picture: the picture file, readable by its content. A bitmap stored
  // without its file header gets one, so that any bitmap reader takes it.
  std::string bytes;
  std::string reason;  // Empty, Skipped, Invalid: why there is no picture
  bool ok() const { return status == PictureStatus::Picture; }
};

// The picture of one form value. Never throws and never reads outside
// `value`.
PictureData ExtractPictureData(std::string_view value);

}  // namespace vexa::graphics
