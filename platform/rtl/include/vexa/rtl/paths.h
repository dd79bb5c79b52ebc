// Paths and folders. Paths are native ("/"); "\" is accepted in paths that
// come from outside (settings, batch and exchange files, the command line)
// and turned into "/" by NormalizePath.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::rtl {

inline constexpr char kPathSeparator = '/';

// "\" becomes "/"; nothing else changes.
std::string NormalizePath(std::string_view path);

// The path with a trailing separator ("/" for an empty path).
std::string IncludeTrailingSeparator(std::string_view path);
std::string ExcludeTrailingSeparator(std::string_view path);

// The last component ("Main.dfm" of "/a/Main.dfm").
std::string ExtractFileName(std::string_view path);
// The folder part with its trailing separator ("/a/" of "/a/Main.dfm"), or
// empty when the path has no folder.
std::string ExtractFilePath(std::string_view path);
// The extension with its dot (".dfm"), empty when the name has none.
std::string ExtractFileExt(std::string_view path);
// Replaces the extension of the file-name part (an empty ext removes it).
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// A regular file (or a link to one) exists at the path.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// An entry of any kind has the name: a file, a folder, a link (not
// followed, so one that dangles counts), a pipe.
bool EntryExists(const std::string& path);

// The path itself when a file exists there; otherwise the one entry of its
// folder whose name equals the file name ignoring case (the first in sorted
// order when there are several); nullopt when there is none.
std::optional<std::string> FindFileIgnoreCase(const std::string& path);

// The path with "." and ".." resolved and doubled separators merged, by its
// text alone (the disk is not asked).
std::string LexicallyNormal(const std::string& path);

// While a FolderCache lives, FindFileIgnoreCase lists each folder once
// instead of at every call: a pass looks up thousands of names in one
// folder. Every file this library writes, copies, moves or deletes drops its
// folder's listing and is told to `onFileChanged`; a file it was to write
// and took back before writing it (a document, see DocumentSession), so
// that the disk keeps what it held there, is told to `onFileTakenBack`.
// Caches nest; the newest one is used.
class FolderCache {
 public:
  FolderCache();
  ~FolderCache();
  FolderCache(const FolderCache&) = delete;
  FolderCache& operator=(const FolderCache&) = delete;

  std::function<void(const std::string& path)> onFileChanged;
  std::function<void(const std::string& path)> onFileTakenBack;

  struct Listings;

 private:
  std::unique_ptr<Listings> listings_;
  FolderCache* previous_;
  std::uint64_t generation_;
  friend const std::vector<std::string>* CachedMatches(const std::string& folder, std::string_view name, bool list);
  friend void NoteFileChanged(const std::string& path);
  friend void NoteFileTakenBack(const std::string& path);
  friend std::uint64_t FolderCacheGeneration();
};

// Tells the current folder cache that this library changed the file.
void NoteFileChanged(const std::string& path);
// Tells the current folder cache that this library took back the file it
// was to write, before writing it.
void NoteFileTakenBack(const std::string& path);

// A number that names the innermost living folder cache (a new one for each
// cache made), 0 when none lives: what is read of the project's folders can
// be kept under it for as long as that cache lives.
std::uint64_t FolderCacheGeneration();

// Windows-style mask match ignoring case: "*" any run, "?" one character;
// "*.*" matches every name, a dot included or not.
bool MatchesMask(std::string_view name, std::string_view mask);

struct ListOptions {
  bool regularFilesOnly = true;  // false: every entry that is not a folder
  bool includeHidden = true;     // names starting with "."
};
// Full paths of the entries of `folder` (not recursive) whose names match the
// mask, sorted by upper-cased name so that results are deterministic.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view mask, ListOptions options = {});

// The canonical form of a path (absolute, "." and ".." resolved, links
// followed, no trailing separator). A link whose target does not exist yet
// is followed to the path it names, so that a folder still to be made and a
// link to it compare equal.
std::string CanonicalPath(const std::string& path);
// True when both paths name the same place once made canonical.
bool SamePath(const std::string& a, const std::string& b);

// True when `path` is a symbolic link to something
// outside `folder`, or to nothing at all.
bool LinksOutside(const std::string& path, const std::string& folder);

// Creates the folder and every missing parent; false on failure, with the
// system's reason in `why` (when given).
bool ForceDirectories(const std::string& path, std::string* why = nullptr);

// Makes `path`, a folder inside `within`, and every folder between them, so
// that none of them is a link: a link standing in the place of one is
// removed and a real folder made there (each such path goes to `replaced`,
// with the place the link pointed at), so that nothing written into `path`
// lands outside `within`. `within` itself is taken as it is. False on
// failure, with the reason in `why`; a `path` outside `within` is made as
// ForceDirectories makes it.
struct ReplacedLink {
  std::string path;
  std::string target;
};
bool ForceFoldersWithoutLinks(const std::string& path, const std::string& within, std::vector<ReplacedLink>* replaced,
                              std::string* why = nullptr);

// Copies `from` over `to` and leaves the copy writable by its owner. The
// copy is written beside `to` and renamed over it once complete, so an
// existing file or link at `to` is replaced (never written through) and a
// failure leaves no partial file. Returns false on any failure, also when
// both name the same file, so a copy never truncates its own source;
// `why` (when given) then receives the cause.
bool CopyFileOverwrite(const std::string& from, const std::string& to, std::string* why = nullptr);
// What every copy checks of its target: false, with the cause in `why`, when
// `to` is `from` itself or a folder has its name.
bool CopyTargetUsable(const std::string& from, const std::string& to, std::string* why);
// The permission bits of a copy of a file with these: the same, and always
// readable and writable by its owner, so that a read-only source does not make
// every later edit of the copy fail.
unsigned CopyMode(unsigned sourceMode);

// Moves a file, replacing an existing target; false on failure, with the
// cause in `why`.
bool MoveFileOverwrite(const std::string& from, const std::string& to, std::string* why = nullptr);

bool DeleteFileIfExists(const std::string& path);

// The running program's file, as /proc/self/exe names it; nullopt when it
// cannot be read.
std::optional<std::string> ProgramPath();

// The folder of the running program, with a trailing separator (the current
// folder when the program's file cannot be read).
std::string ProgramFolder();

}  // namespace vexa::rtl
