// 8-bit text files as lists of lines: split on any line end, written with CR LF through a temporary file.
#include "vexa/rtl/textfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "vexa/rtl/documents.h"
#include "vexa/rtl/paths.h"

namespace fs = std::filesystem;

namespace vexa::rtl {

std::vector<std::string_view> SplitLineViews(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    // CR LF is one line end; a lone CR or LF is one too.
    start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

StringList SplitLines(std::string_view bytes) {
  const std::vector<std::string_view> views = SplitLineViews(bytes);
  return StringList(views.begin(), views.end());
}

std::string JoinLines(const StringList& lines) {
  std::size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  std::string out;
  out.reserve(total);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

namespace {
DiskAccessObserver& Observer() {
  static DiskAccessObserver observer;
  return observer;
}
}  // namespace

void SetDiskAccessObserver(DiskAccessObserver observer) { Observer() = std::move(observer); }

void NoteDiskAccess(DiskAccess access, const std::string& path) {
  if (Observer()) Observer()(access, path);
}

std::optional<std::string> ReadFileBytesFromDisk(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("Cannot open file " + path + ": " + std::strerror(errno));
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  std::string data(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) in.read(data.data(), size);
  if (in.bad() || (size > 0 && in.gcount() != size)) throw FileError("Cannot read file " + path);
  NoteDiskAccess(DiskAccess::Read, path);
  return data;
}

void WriteFileBytesToDisk(const std::string& path, std::string_view bytes, std::optional<unsigned> newMode) {
  fs::path target(path);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string tmpl = (dir / ("." + target.filename().string() + ".vexa-XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) throw FileError("Cannot write file " + path + ": " + std::strerror(errno));
  std::string tmp(name.data());
  auto fail = [&](const char* what) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    throw FileError(std::string(what) + " " + path + ": " + std::strerror(err));
  };
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write file");
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The mode asked for; else a replaced file keeps its permission bits and a
  // new one gets the usual mode.
  struct stat st {};
  mode_t mode;
  if (newMode) {
    mode = static_cast<mode_t>(*newMode & 07777);
  } else if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) fail("Cannot set mode of file");
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw FileError("Cannot write file " + path + ": " + std::strerror(err));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw FileError("Cannot replace file " + path + ": " + std::strerror(err));
  }
  NoteFileChanged(path);
  NoteDiskAccess(DiskAccess::Write, path);
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::optional<std::string> bytes;
  if (documents::ReadBytes(path, bytes)) return bytes;
  return ReadFileBytesFromDisk(path);
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  // Bytes are written as they are: a document of that file starts anew.
  documents::Reset(path);
  WriteFileBytesToDisk(path, bytes);
}

std::optional<StringList> ReadLines(const std::string& path) {
  std::optional<StringList> lines;
  if (documents::Read(path, lines)) return lines;
  auto bytes = ReadFileBytesFromDisk(path);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

void WriteLines(const std::string& path, const StringList& lines) {
  if (DocumentSession::Find(path)) {
    StringList copy = lines;
    documents::Write(path, copy);
    return;
  }
  WriteFileBytesToDisk(path, JoinLines(lines));
}

void WriteLines(const std::string& path, StringList&& lines) {
  if (documents::Write(path, lines)) return;
  WriteFileBytesToDisk(path, JoinLines(lines));
}

}  // namespace vexa::rtl
