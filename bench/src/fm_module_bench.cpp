// vexa-fm-bench: pictures per second through the FM module program, started
// once per picture as the converter starts it.
//
//   vexa-fm-bench [N]
//
// Pins itself, and so the module it starts, to one core; then hands the
// module N pictures in turn (button glyphs as 24-bit bitmaps, PNGs, JPEG
// photos) and N / 8 image lists of eight bitmaps, each through the exchange
// folder and a fresh process, and checks every answer. Prints the time per
// picture and per image list, and the pictures per second.
#include <sched.h>

#include <QBuffer>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vexa/fm_module/testing/run_module.h"
#include "vexa/graphics/picture_codec.h"
#include "vexa/rtl/paths.h"
#include "vexa/testing/temp_dir.h"

namespace {

using Steady = std::chrono::steady_clock;

QImage Gradient(int width, int height, int seed) {
  QImage img(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      img.setPixel(x, y, qRgba((x * 7 + seed) & 255, (y * 5 + seed) & 255, (x * y) & 255, x < 2 ? 0 : 255));
  return img;
}

std::string Encoded(const QImage& image, const char* format) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

struct Kind {
  const char* name;
  std::string bytes;
};

double Millis(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool Answered(const std::string& folder, const char* start) {
  const std::string answer = vexa::testing::ReadFile(folder + "vexa_image.txt");
  std::filesystem::remove(folder + "vexa_image.txt");
  return answer.rfind(start, 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(std::max(0, sched_getcpu()), &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) std::perror("vexa-fm-bench: sched_setaffinity");

  const std::string program = vexa::rtl::ProgramFolder() + "Vexa_FM_addon";
  vexa::testing::TempDir dir;
  const std::string folder = dir.path();
  const std::vector<Kind> kinds = {
      {"glyph 32x32 BMP", Encoded(Gradient(32, 32, 1).convertToFormat(QImage::Format_RGB888), "BMP")},
      {"image 128x128 PNG", vexa::graphics::EncodePng(Gradient(128, 128, 2))},
      {"photo 320x240 JPEG", Encoded(Gradient(320, 240, 3).convertToFormat(QImage::Format_RGB32), "JPEG")},
  };

  int failures = 0;
  std::vector<double> kindMillis(kinds.size(), 0.0);
  std::vector<int> kindCount(kinds.size(), 0);
  const auto start = Steady::now();
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) % kinds.size();
    vexa::testing::WriteFile(folder + "vexa_image.png", kinds[k].bytes);
    const auto t0 = Steady::now();
    const auto run = vexa::fm_module::testing::RunModule(program, {"/convert"}, folder);
    kindMillis[k] += Millis(Steady::now() - t0);
    ++kindCount[k];
    if (run.exitCode != 0 || !Answered(folder, "PNG = {")) ++failures;
  }
  const double pictureMillis = Millis(Steady::now() - start);

  const int lists = std::max(1, n / 8);
  for (int i = 0; i < 8; ++i)
    vexa::testing::WriteFile(folder + "vexa_image_IL_B" + std::to_string(i) + ".png",
                             Encoded(Gradient(16, 16, i).convertToFormat(QImage::Format_RGB888), "BMP"));
  const auto listStart = Steady::now();
  for (int i = 0; i < lists; ++i) {
    const auto run = vexa::fm_module::testing::RunModule(program, {"/convert-il", "8"}, folder);
    if (run.exitCode != 0 || !Answered(folder, "object ImageList1: TImageList")) ++failures;
  }
  const double listMillis = Millis(Steady::now() - listStart);

  std::printf(
      "vexa-fm-bench: %d pictures on one core in %.3f s: %.2f ms per picture, %.1f pictures per second "
      "(goal: 50 ms or less)\n",
      n, pictureMillis / 1000, pictureMillis / n, 1000.0 * n / pictureMillis);
  for (std::size_t k = 0; k < kinds.size(); ++k)
    std::printf("  %-20s %.2f ms\n", kinds[k].name, kindMillis[k] / std::max(1, kindCount[k]));
  std::printf("  %-20s %.2f ms per list\n", "image list of 8", listMillis / lists);
  if (failures) std::printf("vexa-fm-bench: %d answers missing or wrong\n", failures);
  return failures ? 1 : 0;
}
