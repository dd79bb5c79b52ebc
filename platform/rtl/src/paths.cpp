// Paths and folders: names, masks, listings, case-insensitive look-ups, canonical paths, copies and moves.
#include "vexa/rtl/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "vexa/rtl/documents.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace fs = std::filesystem;

namespace vexa::rtl {

std::string NormalizePath(std::string_view path) {
  std::string r(path);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

std::string IncludeTrailingSeparator(std::string_view path) {
  std::string r(path);
  if (r.empty() || r.back() != kPathSeparator) r += kPathSeparator;
  return r;
}

std::string ExcludeTrailingSeparator(std::string_view path) {
  std::string r(path);
  while (r.size() > 1 && r.back() == kPathSeparator) r.pop_back();
  return r;
}

std::string ExtractFileName(std::string_view path) {
  std::size_t p = path.rfind(kPathSeparator);
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFilePath(std::string_view path) {
  std::size_t p = path.rfind(kPathSeparator);
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileExt(std::string_view path) {
  std::string name = ExtractFileName(path);
  std::size_t p = name.rfind('.');
  return p == std::string::npos ? std::string() : name.substr(p);
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  std::size_t sep = path.rfind(kPathSeparator);
  std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
  std::size_t dot = path.rfind('.');
  std::string r(path);
  if (dot != std::string_view::npos && dot >= nameStart) r.erase(dot);
  r += ext;
  return r;
}

namespace {
// True when making the path normal would not change it: most paths are, and
// that is not cheap.
bool IsNormal(std::string_view p) {
  if (p.empty()) return true;
  if (p == "." || p == ".." || p.starts_with("./") || p.starts_with("../") || p.ends_with("/.") || p.ends_with("/.."))
    return false;
  return p.find("//") == std::string_view::npos && p.find("/./") == std::string_view::npos &&
         p.find("/../") == std::string_view::npos;
}
}  // namespace

std::string LexicallyNormal(const std::string& path) {
  return IsNormal(path) ? path : fs::path(path).lexically_normal().string();
}

bool FileExists(const std::string& path) {
  bool exists = false;
  if (documents::Exists(path, exists)) return exists;
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool EntryExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

namespace {
FolderCache* g_folderCache = nullptr;

bool Fail(std::string* why, const std::string& cause) {
  if (why) *why = cause;
  return false;
}

std::string FolderKey(const std::string& folder) { return folder.empty() ? "." : LexicallyNormal(folder); }
}  // namespace

struct FolderCache::Listings {
  // Per folder, its entries by case-folded name, each list in sorted order.
  std::map<std::string, std::unordered_map<std::string, std::vector<std::string>>> byFolder;
};

FolderCache::FolderCache() : listings_(std::make_unique<Listings>()), previous_(g_folderCache) {
  static std::atomic<std::uint64_t> made{0};
  generation_ = ++made;
  g_folderCache = this;
}

std::uint64_t FolderCacheGeneration() { return g_folderCache ? g_folderCache->generation_ : 0; }

FolderCache::~FolderCache() { g_folderCache = previous_; }

// The entries of the folder whose names equal `name` ignoring case, sorted;
// nullptr when no cache lives, or when the folder is not listed yet and
// `list` is false.
const std::vector<std::string>* CachedMatches(const std::string& folder, std::string_view name, bool list) {
  if (!g_folderCache) return nullptr;
  auto& byFolder = g_folderCache->listings_->byFolder;
  const std::string key = FolderKey(folder);
  auto it = byFolder.find(key);
  if (it == byFolder.end()) {
    if (!list) return nullptr;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator e(folder.empty() ? fs::path(".") : fs::path(folder), ec), end; !ec && e != end;
         e.increment(ec))
      names.push_back(e->path().filename().string());
    std::sort(names.begin(), names.end());
    std::unordered_map<std::string, std::vector<std::string>> index;
    for (auto& n : names) index[FoldCase(n)].push_back(std::move(n));
    it = byFolder.emplace(key, std::move(index)).first;
  }
  static const std::vector<std::string> kNone;
  auto hit = it->second.find(FoldCase(name));
  return hit == it->second.end() ? &kNone : &hit->second;
}

void NoteFileChanged(const std::string& path) {
  if (!g_folderCache) return;
  g_folderCache->listings_->byFolder.erase(FolderKey(ExtractFilePath(path)));
  if (g_folderCache->onFileChanged) g_folderCache->onFileChanged(path);
}

void NoteFileTakenBack(const std::string& path) {
  if (g_folderCache && g_folderCache->onFileTakenBack) g_folderCache->onFileTakenBack(path);
}

std::optional<std::string> FindFileIgnoreCase(const std::string& path) {
  std::string folder = ExtractFilePath(path);
  std::string name = ExtractFileName(path);
  // A folder already listed answers for a name it does not hold without
  // asking the disk (most of the names a pass looks up are not there).
  if (const auto* listed = name.empty() ? nullptr : CachedMatches(folder, name, false); listed && listed->empty()) {
    bool exists = false;
    if (documents::Exists(path, exists) && exists) return path;
    return documents::FindIgnoreCase(path);
  }
  if (FileExists(path)) return path;
  if (auto document = documents::FindIgnoreCase(path)) return document;
  if (name.empty()) return std::nullopt;
  if (const auto* names = CachedMatches(folder, name, true)) {
    for (const std::string& entry : *names)
      if (FileExists(folder + entry)) return folder + entry;
    return std::nullopt;
  }
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  if (ec) return std::nullopt;
  std::vector<std::string> hits;
  for (const auto& entry : it) {
    std::string entryName = entry.path().filename().string();
    if (EqualsIgnoreCase(entryName, name) && entry.is_regular_file(ec)) hits.push_back(entryName);
  }
  if (hits.empty()) return std::nullopt;
  std::sort(hits.begin(), hits.end());
  return folder + hits.front();
}

namespace {
bool MatchFrom(std::string_view name, std::size_t n, std::string_view mask, std::size_t m) {
  // Iterative glob with single-star backtracking.
  std::size_t starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || FoldCase(static_cast<unsigned char>(mask[m])) ==
                                                  FoldCase(static_cast<unsigned char>(name[n])))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}
}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*" || mask == "*") return true;
  // "x.*" also matches "x" (a name without extension), as Windows does.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
      MatchFrom(name, 0, mask.substr(0, mask.size() - 2), 0))
    return true;
  return MatchFrom(name, 0, mask, 0);
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view mask, ListOptions options) {
  std::vector<std::pair<std::string, std::string>> found;  // upper-cased name, name
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  if (ec) return {};
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    if (!options.includeHidden && !name.empty() && name[0] == '.') continue;
    std::error_code e2;
    auto st = entry.symlink_status(e2);
    if (e2) continue;
    if (options.regularFilesOnly) {
      if (!fs::is_regular_file(st)) continue;
    } else {
      if (fs::is_directory(entry.status(e2))) continue;
    }
    if (!MatchesMask(name, mask)) continue;
    found.emplace_back(UpperAscii(name), name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  out.reserve(found.size());
  std::string base = folder.empty() ? std::string() : IncludeTrailingSeparator(folder);
  for (auto& f : found) out.push_back(base + f.second);
  return out;
}

std::string CanonicalPath(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  // Links are followed as far as they exist; a link that dangles names where
  // its target will be once made, so it is followed to that path too (a
  // chain of them included, as the system would on creating it).
  constexpr int kMaxLinks = 40;
  for (int hops = 0;; ++hops) {
    fs::path canonical = fs::weakly_canonical(p, ec);
    if (ec) return ExcludeTrailingSeparator(fs::absolute(path).lexically_normal().string());
    if (hops == kMaxLinks || fs::exists(canonical, ec)) return ExcludeTrailingSeparator(canonical.string());
    // The first part that does not exist: is it a dangling link?
    fs::path prefix;
    fs::path rest;
    bool link = false;
    for (auto part = canonical.begin(); part != canonical.end(); ++part) {
      if (link) {
        rest /= *part;
        continue;
      }
      prefix /= *part;
      if (fs::exists(prefix, ec)) continue;
      link = fs::is_symlink(fs::symlink_status(prefix, ec));
      if (!link) break;
    }
    if (!link) return ExcludeTrailingSeparator(canonical.string());
    const fs::path target = fs::read_symlink(prefix, ec);
    if (ec) return ExcludeTrailingSeparator(canonical.string());
    p = target.is_absolute() ? target : prefix.parent_path() / target;
    if (!rest.empty()) p /= rest;
  }
}

bool SamePath(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec)) return true;
  return CanonicalPath(a) == CanonicalPath(b);
}

bool LinksOutside(const std::string& path, const std::string& folder) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return false;
  const fs::path target = fs::canonical(path, ec);
  if (ec) return true;  // a dangling link
  const std::string inside = IncludeTrailingSeparator(CanonicalPath(folder));
  return !StartsWith(target.string(), inside);
}

bool ForceDirectories(const std::string& path, std::string* why) {
  if (path.empty()) return Fail(why, "no folder named");
  std::error_code ec;
  if (fs::create_directories(path, ec)) NoteFileChanged(ExcludeTrailingSeparator(path));
  if (DirectoryExists(path)) return true;
  return Fail(why, ec ? ec.message() : "a file has that name");
}

bool ForceFoldersWithoutLinks(const std::string& path, const std::string& within, std::vector<ReplacedLink>* replaced,
                              std::string* why) {
  const std::string base = IncludeTrailingSeparator(within);
  if (within.empty() || !path.starts_with(base)) return ForceDirectories(path, why);
  if (!ForceDirectories(base, why)) return false;
  std::string folder = ExcludeTrailingSeparator(base);
  for (const std::string& name : Split(path.substr(base.size()), kPathSeparator)) {
    if (name.empty() || name == ".") continue;
    if (name == "..") return Fail(why, "a folder named \"..\" leaves " + within);
    folder += kPathSeparator + name;
    struct stat st {};
    const bool exists = ::lstat(folder.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) continue;
    if (exists && !S_ISLNK(st.st_mode)) return Fail(why, folder + " is a file, not a folder");
    if (exists) {
      // A link in the place of the folder would send what is written into it
      // elsewhere: the folder takes the link's place.
      std::error_code ec;
      const std::string target = fs::read_symlink(folder, ec).string();
      if (::unlink(folder.c_str()) != 0)
        return Fail(why, folder + " is a link that cannot be removed: " + std::strerror(errno));
      if (replaced) replaced->push_back({folder, target});
    }
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
      return Fail(why, "cannot create " + folder + ": " + std::strerror(errno));
    NoteFileChanged(folder);
  }
  return DirectoryExists(path);
}

namespace {

// Copies the bytes of `in` to `out`, checking every read and write.
bool CopyBytes(int in, int out, std::string* why) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(why, std::string("cannot read it: ") + std::strerror(errno));
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return Fail(why, std::strerror(errno));
      done += w;
    }
  }
}

}  // namespace

bool CopyTargetUsable(const std::string& from, const std::string& to, std::string* why) {
  std::error_code ec;
  if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return Fail(why, "it is the file itself");
  if (fs::is_directory(fs::symlink_status(to, ec))) return Fail(why, "a folder has that name");
  return true;
}

unsigned CopyMode(unsigned sourceMode) { return (sourceMode & 07777) | S_IRUSR | S_IWUSR; }

bool CopyFileOverwrite(const std::string& from, const std::string& to, std::string* why) {
  documents::Flush(from);
  if (!FileExists(from)) return Fail(why, "the file does not exist");
  if (!CopyTargetUsable(from, to, why)) return false;

  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(why, std::string("cannot open ") + from + ": " + std::strerror(errno));
  struct stat st {};
  ::fstat(in, &st);
  fs::path target(to);
  fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::string tmp = (dir / ("." + target.filename().string() + ".vexa-XXXXXX")).string();
  const int out = ::mkstemp(tmp.data());
  if (out < 0) {
    const int err = errno;
    ::close(in);
    return Fail(why, std::strerror(err));
  }
  bool ok = CopyBytes(in, out, why);
  ::close(in);
  if (ok && ::fchmod(out, CopyMode(st.st_mode)) != 0) ok = Fail(why, std::strerror(errno));
  if (::close(out) != 0 && ok) ok = Fail(why, std::strerror(errno));
  if (ok && ::rename(tmp.c_str(), to.c_str()) != 0) ok = Fail(why, std::strerror(errno));
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  documents::Reset(to);
  NoteFileChanged(to);
  NoteDiskAccess(DiskAccess::Read, from);
  NoteDiskAccess(DiskAccess::Write, to);
  return true;
}

bool MoveFileOverwrite(const std::string& from, const std::string& to, std::string* why) {
  std::error_code ec;
  documents::Flush(from);
  if (!FileExists(from)) return Fail(why, "the file does not exist");
  if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return true;
  fs::rename(from, to, ec);
  if (ec) {
    // Across file systems: copy, then remove the original.
    if (!CopyFileOverwrite(from, to, why)) return false;
    fs::remove(from, ec);
  }
  documents::Reset(from);
  documents::Reset(to);
  NoteFileChanged(from);
  NoteFileChanged(to);
  return true;
}

bool DeleteFileIfExists(const std::string& path) {
  documents::Reset(path);
  std::error_code ec;
  const bool removed = fs::remove(path, ec);
  if (removed) NoteFileChanged(path);
  return removed;
}

std::optional<std::string> ProgramPath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe.string();
}

std::string ProgramFolder() {
  const std::optional<std::string> exe = ProgramPath();
  if (!exe) {
    std::error_code ec;
    return IncludeTrailingSeparator(fs::current_path(ec).string());
  }
  return IncludeTrailingSeparator(fs::path(*exe).parent_path().string());
}

}  // namespace vexa::rtl
