// Documents: the files of one unit conversion, kept in memory and written once.
#include "vexa/rtl/documents.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::rtl {

namespace {
DocumentSession* g_current = nullptr;
std::uint64_t g_lastVersion = 0;

std::string Key(const std::string& path) { return LexicallyNormal(path); }

// The folder part of a key (up to its last "/") and the name after it.
std::pair<std::string_view, std::string_view> SplitKey(std::string_view key) {
  const std::size_t slash = key.rfind('/');
  if (slash == std::string_view::npos) return {{}, key};
  return {key.substr(0, slash), key.substr(slash + 1)};
}
}  // namespace

struct DocumentSession::Document {
  std::string path;
  std::string key;
  bool loaded = false;
  std::shared_ptr<const StringList> lines;  // nullptr: no file
  std::optional<std::string> diskBytes;     // what the file held when read
  // A document opened as a copy of another file: its bytes, written as they
  // are unless the lines change, and the mode the copy gets.
  std::optional<std::string> copiedBytes;
  std::optional<unsigned> copiedMode;
  // Its text takes the place of whatever the disk holds at the path (a
  // copy), and whether the session has written it there yet.
  bool copy = false;
  bool written = false;
  bool changed = false;
  std::uint64_t version = 0;
  struct Attachment {
    const void* kind;
    std::uint64_t version;
    std::shared_ptr<const void> data;
  };
  std::vector<Attachment> attachments;

  void Load() {
    if (loaded) return;
    diskBytes = ReadFileBytesFromDisk(path);
    lines = diskBytes ? std::make_shared<const StringList>(SplitLines(*diskBytes)) : nullptr;
    loaded = true;
    changed = false;
    version = ++g_lastVersion;
  }
  void Set(StringList newLines) {
    Load();
    if (lines && *lines == newLines) return;
    lines = std::make_shared<const StringList>(std::move(newLines));
    copiedBytes.reset();
    changed = true;
    version = ++g_lastVersion;
  }
  // The bytes the file gets: a copy's own bytes until its lines change.
  std::string Bytes() const { return copiedBytes ? *copiedBytes : JoinLines(*lines); }
  // The bytes as they stand, on the disk or in memory.
  std::string CurrentBytes() const { return changed || !diskBytes ? Bytes() : *diskBytes; }
  // Writes the lines when they differ from the file; the document stays.
  void Flush() {
    if (!loaded || !changed || !lines) return;
    std::string bytes = Bytes();
    if (!diskBytes || *diskBytes != bytes) {
      WriteFileBytesToDisk(path, bytes, copiedMode);
      written = true;
    }
    diskBytes = std::move(bytes);
    copiedBytes.reset();
    changed = false;
  }
  void Reset() {
    loaded = false;
    changed = false;
    lines.reset();
    diskBytes.reset();
    copiedBytes.reset();
    copiedMode.reset();
    copy = false;
    written = false;
    attachments.clear();
    version = ++g_lastVersion;
  }
};

DocumentSession::DocumentSession() : previous_(g_current) { g_current = this; }

DocumentSession::~DocumentSession() { g_current = previous_; }

void DocumentSession::Open(const std::string& path) {
  if (path.empty()) return;
  const std::string key = Key(path);
  for (const auto& d : documents_)
    if (d->key == key) return;
  auto d = std::make_unique<Document>();
  d->path = path;
  d->key = key;
  documents_.push_back(std::move(d));
}

bool DocumentSession::OpenCopy(const std::string& path, const std::string& from, std::string* why) {
  auto fail = [&](std::string cause) {
    if (why) *why = std::move(cause);
    return false;
  };
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return fail("the file does not exist");
  if (!CopyTargetUsable(from, path, why)) return false;
  if (!fs::is_directory(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path(), ec))
    return fail("No such file or directory");
  std::optional<std::string> bytes;
  try {
    bytes = ReadFileBytesFromDisk(from);
  } catch (const FileError& e) {
    return fail(e.what());
  }
  if (!bytes) return fail("the file does not exist");
  Open(path);
  Document* d = Find(path);
  d->Reset();
  d->loaded = true;
  d->copiedBytes = *bytes;
  d->copiedMode = CopyMode(static_cast<unsigned>(fs::status(from, ec).permissions()));
  d->lines = std::make_shared<const StringList>(SplitLines(*bytes));
  d->copy = true;
  d->changed = true;
  d->version = ++g_lastVersion;
  return true;
}

void DocumentSession::TakeBack(const std::string& path) {
  const std::string key = Key(path);
  const auto it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d->key == key; });
  if (it == documents_.end()) {
    DeleteFileIfExists(path);
    return;
  }
  const bool onlyInMemory = (*it)->copy && !(*it)->written;
  documents_.erase(it);
  if (onlyInMemory)
    NoteFileTakenBack(path);
  else
    DeleteFileIfExists(path);
}

bool DocumentSession::Move(const std::string& from, const std::string& to, std::string* why) {
  const std::string key = Key(from);
  const auto it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d->key == key; });
  if (it == documents_.end()) return MoveFileOverwrite(from, to, why);
  Document& source = **it;
  source.Load();
  auto fail = [&](std::string cause) {
    if (why) *why = std::move(cause);
    return false;
  };
  if (!source.lines) return fail("the file does not exist");
  if (Key(to) == key) return true;
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(to, ec))) return fail("a folder has that name");
  std::string bytes = source.CurrentBytes();
  std::optional<unsigned> mode = source.copiedMode;
  if (!mode) {
    struct stat st {};
    if (::stat(from.c_str(), &st) == 0) mode = static_cast<unsigned>(st.st_mode & 07777);
  }
  Open(to);
  Document* d = Find(to);
  d->Reset();
  d->loaded = true;
  d->lines = std::make_shared<const StringList>(SplitLines(bytes));
  d->copiedBytes = std::move(bytes);
  d->copiedMode = mode;
  d->copy = true;
  d->changed = true;
  d->version = ++g_lastVersion;
  TakeBack(from);
  return true;
}

void DocumentSession::Save() {
  for (const auto& d : documents_) d->Flush();
}

StepSession::StepSession() : joined_(g_current) {
  if (!joined_) own_.emplace();
}

void StepSession::Save() {
  if (own_) own_->Save();
}

DocumentSession::Document* DocumentSession::Find(const std::string& path) {
  if (!g_current || path.empty()) return nullptr;
  for (const auto& d : g_current->documents_)
    if (d->path == path) return d.get();
  const std::string key = Key(path);
  for (const auto& d : g_current->documents_)
    if (d->key == key) return d.get();
  return nullptr;
}

std::optional<DocumentView> ViewDocument(const std::string& path) {
  auto* d = DocumentSession::Find(path);
  if (!d) return std::nullopt;
  d->Load();
  return DocumentView{d->lines, d->version};
}

std::shared_ptr<const void> DocumentAttachment(const std::string& path, std::uint64_t version, const void* kind) {
  auto* d = DocumentSession::Find(path);
  if (!d) return nullptr;
  for (const auto& a : d->attachments)
    if (a.kind == kind && a.version == version) return a.data;
  return nullptr;
}

void AttachToDocument(const std::string& path, std::uint64_t version, const void* kind,
                      std::shared_ptr<const void> data) {
  auto* d = DocumentSession::Find(path);
  if (!d || d->version != version) return;
  // Older versions are of no use to anyone any more.
  std::erase_if(d->attachments, [&](const auto& a) { return a.kind == kind || a.version != version; });
  d->attachments.push_back({kind, version, std::move(data)});
}

namespace documents {

bool Read(const std::string& path, std::optional<StringList>& out) {
  auto* d = DocumentSession::Find(path);
  if (!d) return false;
  d->Load();
  if (d->lines)
    out = *d->lines;
  else
    out.reset();
  return true;
}

bool ReadBytes(const std::string& path, std::optional<std::string>& out) {
  auto* d = DocumentSession::Find(path);
  if (!d) return false;
  d->Load();
  if (!d->lines)
    out.reset();
  else if (d->changed)
    out = d->Bytes();
  else
    out = d->diskBytes;
  return true;
}

bool Write(const std::string& path, StringList& lines) {
  auto* d = DocumentSession::Find(path);
  if (!d) return false;
  d->Set(std::move(lines));
  return true;
}

bool Exists(const std::string& path, bool& exists) {
  auto* d = DocumentSession::Find(path);
  if (!d) return false;
  d->Load();
  exists = d->lines != nullptr;
  return true;
}

std::optional<std::string> FindIgnoreCase(const std::string& path) {
  if (!g_current || path.empty()) return std::nullopt;
  const std::string key = Key(path);
  const auto [folder, name] = SplitKey(key);
  for (const auto& d : g_current->Documents()) {
    const auto [haveFolder, haveName] = SplitKey(d->key);
    if (haveFolder != folder || !EqualsIgnoreCase(haveName, name)) continue;
    d->Load();
    if (d->lines) return d->path;
  }
  return std::nullopt;
}

void Flush(const std::string& path) {
  if (auto* d = DocumentSession::Find(path)) d->Flush();
}

void Reset(const std::string& path) {
  if (auto* d = DocumentSession::Find(path)) d->Reset();
}

}  // namespace documents

}  // namespace vexa::rtl
