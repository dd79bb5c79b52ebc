// vexa-fmx-render FORM.fmx OUT.png: draws a form file at its client size,
// with the image-button package loaded, into a PNG file.
#include <QGuiApplication>
#include <exception>
#include <iostream>
#include <string>

#include "vexa/fmx/form.h"
#include "vexa/fmx/render.h"
#include "vexa/fmx_pack/package.h"
#include "vexa/graphics/picture_codec.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_model.h"

namespace {

int Fail(const std::string& file, const std::string& cause) {
  std::cerr << "vexa-fmx-render: " << file << ": " << cause << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vexa-fmx-render FORM.fmx OUT.png\n";
    return 2;
  }
  const std::string formPath = argv[1];
  const std::string outPath = argv[2];
  // Nothing is ever shown: the offscreen platform serves without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  vexa::fmx_pack::LoadPackage();

  std::unique_ptr<vexa::fmx::TForm> form;
  try {
    const std::optional<std::string> text = vexa::rtl::ReadFileBytes(formPath);
    if (!text) return Fail(formPath, "no such file");
    form = vexa::fmx::LoadForm(*text);
  } catch (const std::exception& e) {
    return Fail(formPath, e.what());
  }
  QImage image;
  try {
    image = vexa::fmx::RenderForm(*form);
  } catch (const std::exception& e) {
    return Fail(formPath, e.what());
  }
  if (image.isNull())
    return Fail(formPath, "the client area " + std::to_string(form->ClientWidth()) + " x " +
                              std::to_string(form->ClientHeight()) + " cannot be drawn");
  try {
    vexa::rtl::WriteFileBytes(outPath, vexa::graphics::EncodePng(image));
  } catch (const std::exception& e) {
    return Fail(outPath, e.what());
  }
  return 0;
}
