// Reading drawn barcodes back: the dark and light runs of one pixel row, and
// zbarimg run on the picture when the machine has it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "vexa/testing/shared_data.h"
#include "vexa/testing/temp_dir.h"

extern char** environ;

namespace vexa::report::testsupport {

struct PixelRun {
  bool dark = false;
  int length = 0;
  bool operator==(const PixelRun&) const = default;
};

inline bool Dark(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu; }

// The runs of row `y` from the left edge to the right edge.
inline std::vector<PixelRun> Runs(const QImage& image, int y) {
  std::vector<PixelRun> runs;
  for (int x = 0; x < image.width(); ++x) {
    const bool dark = Dark(image, x, y);
    if (runs.empty() || runs.back().dark != dark) runs.push_back({dark, 0});
    ++runs.back().length;
  }
  return runs;
}

// The dark runs of a column: (top, height) of each.
inline std::vector<std::pair<int, int>> DarkSpans(const QImage& image, int x) {
  std::vector<std::pair<int, int>> spans;
  for (int y = 0; y < image.height(); ++y) {
    if (!Dark(image, x, y)) continue;
    if (!spans.empty() && spans.back().first + spans.back().second == y)
      ++spans.back().second;
    else
      spans.push_back({y, 1});
  }
  return spans;
}

// The program on the PATH, or empty.
inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// zbarimg's decoded text of the picture (with a white margin added for the
// quiet zones), each symbol on a line; nullopt when nothing was found.
inline std::optional<std::string> ZbarDecode(const std::string& zbarimg, const QImage& image) {
  vexa::testing::TempDir dir;
  QImage padded(image.width() + 80, image.height() + 80, QImage::Format_RGB32);
  padded.fill(Qt::white);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) padded.setPixel(x + 40, y + 40, image.pixel(x, y));
  const std::string picture = dir / "symbol.png", output = dir / "out.txt";
  if (!padded.save(QString::fromStdString(picture), "PNG")) return std::nullopt;
  std::vector<std::string> args{zbarimg, "--quiet", "--raw", picture};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, zbarimg.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::string text = vexa::testing::ReadFile(output);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// zbarimg's path; a test without it fails under CI and is skipped elsewhere.
#define VEXA_REQUIRE_ZBARIMG(variable)                                                  \
  const std::string variable = ::vexa::report::testsupport::FindProgram("zbarimg");     \
  if (variable.empty()) {                                                               \
    if (::vexa::testing::InContinuousIntegration())                                     \
      FAIL() << "zbarimg is missing (Debian package zbar-tools, scripts/install-deps)"; \
    GTEST_SKIP() << "zbarimg is not installed";                                         \
  }

}  // namespace vexa::report::testsupport
