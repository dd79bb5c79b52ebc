// The FM module: turns the picture files the converter leaves in the
// exchange folder into FireMonkey object text, writes the answer and ends.
//
// "/convert": vexa_image.png becomes the PNG data block of an image
// control. "/convert-il N": vexa_image_IL_B0.png ... (N files at most, missing
// ones passed over) become the object text of ImageList1. The answer is
// written as vexa_image.txt_temp and renamed to vexa_image.txt once
// complete; that rename tells the converter the answer is there.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/fm_module/fmx_objects.h"

namespace vexa::fm_module {

// The exchange folder, with its trailing separator: the folder named by
// VEXA_FM_DIR, else the module's own program folder.
std::string ExchangeFolder();

// The image count of "/convert-il": the argument as an integer, 1 when it
// is not one.
int ImageCount(std::string_view argument);

// What the converter keeps of an image control's object text: the lines that
// hold the control, its bitmap collection and the bitmap's size blanked, the
// rest trimmed; for a control with a bitmap, its PNG data block alone.
std::string BlankImageText(std::string objectText);

class TfrmFireMonkey {
 public:
  // `folder` with its trailing separator; `args` without the program name.
  // Failures are written to `messages` (the module never waits on anyone).
  TfrmFireMonkey(std::string folder, std::vector<std::string> args, std::ostream& messages);

  // The whole job. Returns the exit code: 0, or 1 when an answer could not
  // be written.
  int FormCreate();

  // Writes the answer for one picture to `sNomeTextOut` and returns it.
  // Throws rtl::FileError when the answer cannot be written.
  std::string PNG_To_FM_Image(const std::string& sNomeImage, const std::string& sNomeTextOut);

 private:
  void ConvertImageList(int count, const std::string& sNomeTextOut);
  void Complete(const std::string& temporary);

  std::string folder_;
  std::vector<std::string> args_;
  std::ostream& messages_;
  FmxImageList ImageList1{"ImageList1", {}, 24, 8};
};

}  // namespace vexa::fm_module
