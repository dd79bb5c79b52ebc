// vexa-fm-bench: pictures per second through the FM module program, started
// once per picture as the converter starts it.
//
//   vexa-fm-bench [N]
//
// Pins itself, and so the module it starts, to one core; then hands the
// module N pictures in turn (button glyphs as 24-bit bitmaps, PNGs, photos of
// 550 x 400 as JPEG and as PNG) and N / 8 image lists of eight bitmaps, each
// through the exchange folder and a fresh process, and checks every answer.
// Prints the time per picture, per kind and per image list, and the pictures
// per second.
#include <sched.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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

// A photo-like picture: broad shading with the grain of a camera, which PNG
// compresses as poorly as a real photo.
QImage Photo(int width, int height) {
  QImage img(width, height, QImage::Format_RGB32);
  std::uint32_t grain = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      grain = grain * 1103515245u + 12345u;
      const int noise = static_cast<int>((grain >> 16) % 13) - 6;
      auto channel = [&](double v) { return std::clamp(static_cast<int>(v) + noise, 0, 255); };
      img.setPixel(x, y,
                   qRgb(channel(128 + 90 * std::sin(x * 0.021 + y * 0.013) + 30 * std::sin(x * 0.13) * std::cos(y * 0.07)),
                        channel(110 + 80 * std::cos(x * 0.017 - y * 0.019) + 25 * std::sin((x + y) * 0.09)),
                        channel(100 + 70 * std::sin(y * 0.025) + 35 * std::cos(x * 0.05 + y * 0.03))));
    }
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
      {"photo 550x400 JPEG", Encoded(Photo(550, 400), "JPEG")},
      {"photo 550x400 PNG", vexa::graphics::EncodePng(Photo(550, 400))},
  };

  int failures = 0;
  std::vector<double> kindMillis(kinds.size(), 0.0), kindCpu(kinds.size(), 0.0);
  std::vector<int> kindCount(kinds.size(), 0);
  double cpuMillis = 0;
  const auto start = Steady::now();
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) % kinds.size();
    vexa::testing::WriteFile(folder + "vexa_image.png", kinds[k].bytes);
    const auto t0 = Steady::now();
    const auto run = vexa::fm_module::testing::RunModule(program, {"/convert"}, folder);
    kindMillis[k] += Millis(Steady::now() - t0);
    kindCpu[k] += run.cpuMillis;
    cpuMillis += run.cpuMillis;
    ++kindCount[k];
    if (run.exitCode != 0 || !Answered(folder, "PNG = {")) ++failures;
  }
  const double pictureMillis = Millis(Steady::now() - start);

  const int lists = std::max(1, n / 8);
  for (int i = 0; i < 8; ++i)
    vexa::testing::WriteFile(folder + "vexa_image_IL_B" + std::to_string(i) + ".png",
                             Encoded(Gradient(16, 16, i).convertToFormat(QImage::Format_RGB888), "BMP"));
  double listCpu = 0;
  const auto listStart = Steady::now();
  for (int i = 0; i < lists; ++i) {
    const auto run = vexa::fm_module::testing::RunModule(program, {"/convert-il", "8"}, folder);
    listCpu += run.cpuMillis;
    if (run.exitCode != 0 || !Answered(folder, "object ImageList1: TImageList")) ++failures;
  }
  const double listMillis = Millis(Steady::now() - listStart);

  // The processor time is what a picture costs on one core; the time that
  // passes also holds the waits for a core that others share.
  std::printf(
      "vexa-fm-bench: %d pictures on one core in %.3f s: %.2f ms per picture, %.1f pictures per second; "
      "%.2f ms of processor time per picture (goal: 50 ms or less)\n",
      n, pictureMillis / 1000, pictureMillis / n, 1000.0 * n / pictureMillis, cpuMillis / n);
  std::printf("  %-20s %10s %10s\n", "", "passed", "processor");
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const int count = std::max(1, kindCount[k]);
    std::printf("  %-20s %7.2f ms %7.2f ms\n", kinds[k].name, kindMillis[k] / count, kindCpu[k] / count);
  }
  std::printf("  %-20s %7.2f ms %7.2f ms per list\n", "image list of 8", listMillis / lists, listCpu / lists);
  if (failures) std::printf("vexa-fm-bench: %d answers missing or wrong\n", failures);
  return failures ? 1 : 0;
}
