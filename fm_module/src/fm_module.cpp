// The FM module's job: the exchange folder, "/convert" and "/convert-il", the answer file.
#include "vexa/fm_module/fm_module.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::fm_module {

namespace {

constexpr const char* kBaseName = "vexa_image";
constexpr const char* kAnswer = "vexa_image.txt";
constexpr const char* kTemporary = "vexa_image.txt_temp";
constexpr const char* kListPrefix = "vexa_image_IL_B";

std::string ListFileName(int index) { return std::string(kListPrefix) + std::to_string(index) + ".png"; }

// The highest index of a list picture present, -1 when there is none: the
// loop over the count stops there, so a huge count costs nothing.
int HighestListIndex(const std::string& folder) {
  int highest = -1;
  const std::size_t prefix = std::strlen(kListPrefix);
  for (const std::string& path : rtl::ListFiles(folder, std::string(kListPrefix) + "*.png")) {
    const std::string name = rtl::ExtractFileName(path);
    if (!rtl::StartsWith(name, kListPrefix) || !rtl::EndsWith(name, ".png")) continue;  // the mask ignores case
    const std::string digits = name.substr(prefix, name.size() - prefix - 4);
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0') ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    highest = std::max(highest, std::stoi(digits));
  }
  return highest;
}

}  // namespace

std::string ExchangeFolder() {
  const char* dir = std::getenv("VEXA_FM_DIR");
  if (dir && *dir) return rtl::IncludeTrailingSeparator(dir);
  return rtl::ProgramFolder();
}

int ImageCount(std::string_view s) {
  // As the class library reads integers, after leading blanks; 1 when the
  // text is not one.
  while (s.starts_with(' ')) s.remove_prefix(1);
  return rtl::ParseInteger32(s).value_or(1);
}

std::string BlankImageText(std::string objectText) {
  // Room for the CR LF a last line may lack, made before any view is taken.
  objectText.reserve(objectText.size() + 2);
  // The lines are views into the text: a photo's PNG block has thousands.
  const std::vector<std::string_view> lines = rtl::SplitLineViews(objectText);
  const int count = static_cast<int>(lines.size());
  std::vector<bool> blanked(lines.size(), false);
  auto blank = [&](int i) {
    if (i >= 0 && i < count) blanked[static_cast<std::size_t>(i)] = true;
  };
  auto upper = [&](int i) {
    return i >= 0 && i < count && !blanked[static_cast<std::size_t>(i)] ? rtl::UpperAscii(rtl::Trim(lines[i]))
                                                                         : std::string();
  };
  auto isSize = [&](int i) {
    const std::string u = upper(i);
    return u.compare(0, 7, "WIDTH =") == 0 || u.compare(0, 8, "HEIGHT =") == 0;
  };
  // The object line, the bitmap collection's opening, the item's opening.
  blank(0);
  blank(1);
  blank(2);
  if (upper(count - 4) == "END>") blank(count - 4);
  for (int i : {3, 4, count - 3, count - 2})
    if (isSize(i)) blank(i);
  blank(count - 1);
  if (upper(count - 2) == "END>") blank(count - 2);

  // Every line gets CR LF after it. When every line but the last ends with
  // CR LF, as the writer's lines do, no line of the result starts after the
  // line it comes from: the result is written over the text, not copied.
  const char* const base = objectText.data();
  bool inPlace = true;
  std::size_t total = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    total += (blanked[i] ? 0 : lines[i].size()) + 2;
    const std::size_t end = static_cast<std::size_t>(lines[i].data() - base) + lines[i].size();
    if (i + 1 < lines.size() && objectText.compare(end, 2, "\r\n") != 0) inPlace = false;
  }
  std::string separate;
  if (inPlace) {
    if (total > objectText.size()) objectText.resize(total);  // within the room made above
  } else {
    separate.reserve(total);
  }
  std::size_t written = 0;
  auto put = [&](std::string_view piece) {
    if (!inPlace) {
      separate += piece;
    } else if (!piece.empty()) {
      std::memmove(objectText.data() + written, piece.data(), piece.size());
      written += piece.size();
    }
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!blanked[i]) put(lines[i]);
    put("\r\n");
  }
  std::string& out = inPlace ? objectText : separate;
  if (inPlace) out.resize(written);
  // Trimmed in place: control characters and blanks at both ends go.
  const auto kept = [](char c) { return static_cast<unsigned char>(c) > 32; };
  out.erase(std::find_if(out.rbegin(), out.rend(), kept).base(), out.end());
  out.erase(out.begin(), std::find_if(out.begin(), out.end(), kept));
  return std::move(out);
}

TfrmFireMonkey::TfrmFireMonkey(std::string folder, std::vector<std::string> args, std::ostream& messages)
    : folder_(std::move(folder)), args_(std::move(args)), messages_(messages) {}

int TfrmFireMonkey::FormCreate() {
  const std::string temporary = folder_ + kTemporary;
  try {
    rtl::DeleteFileIfExists(temporary);
    const std::string job = args_.empty() ? std::string() : args_[0];
    if (job == "/convert") {
      PNG_To_FM_Image(folder_ + kBaseName + ".png", temporary);
      if (rtl::FileExists(temporary)) Complete(temporary);
    } else if (job == "/convert-il") {
      ConvertImageList(ImageCount(args_.size() > 1 ? args_[1] : std::string()), temporary);
      Complete(temporary);
    }
  } catch (const rtl::FileError& e) {
    messages_ << "Vexa FMX Module - " << e.what() << "\n";
    rtl::DeleteFileIfExists(temporary);
    return 1;
  }
  return 0;
}

std::string TfrmFireMonkey::PNG_To_FM_Image(const std::string& sNomeImage, const std::string& sNomeTextOut) {
  rtl::DeleteFileIfExists(sNomeTextOut);
  if (!rtl::FileExists(sNomeImage)) {
    rtl::WriteLines(sNomeTextOut, {});
    return {};
  }
  FmxImage image;
  // A picture that cannot be loaded leaves the bitmap empty, and the answer
  // without a PNG block.
  if (std::string reason = LoadFromFile(image.bitmap, sNomeImage); !reason.empty())
    messages_ << "Vexa FMX Module - cannot load " << sNomeImage << ": " << reason << "\n";
  std::string answer = BlankImageText(MyComponentToStringProc(std::move(image)));
  // Its lines are joined by CR LF already: each gets one after it.
  if (!answer.empty()) answer += "\r\n";
  rtl::WriteFileBytes(sNomeTextOut, answer);
  if (!answer.empty()) answer.resize(answer.size() - 2);
  return answer;
}

void TfrmFireMonkey::ConvertImageList(int count, const std::string& sNomeTextOut) {
  ImageList1.source.clear();
  const int end = std::min(count, HighestListIndex(folder_) + 1);
  for (int i = 0; i < end; ++i) {
    const std::string file = folder_ + ListFileName(i);
    if (!rtl::FileExists(file)) continue;
    FmxSourceItem item;
    if (std::string reason = LoadFromFile(item.bitmap, file); !reason.empty())
      messages_ << "Vexa FMX Module - Error [1] loading TImageList: " << file << ": " << reason << "\n";
    item.name = "ILBitmap_" + std::to_string(i);
    ImageList1.source.push_back(std::move(item));
  }
  rtl::WriteFileBytes(sNomeTextOut, MyComponentToStringProc(ImageList1));
}

void TfrmFireMonkey::Complete(const std::string& temporary) {
  const std::string answer = folder_ + kAnswer;
  // rename() replaces whatever is at the answer's name, a link included, in one step.
  if (std::rename(temporary.c_str(), answer.c_str()) != 0)
    throw rtl::FileError("Cannot rename " + temporary + " to " + answer + ": " + std::strerror(errno));
}

}  // namespace vexa::fm_module
