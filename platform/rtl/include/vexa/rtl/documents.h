// Files kept in memory while one unit is converted.
//
// A unit conversion runs dozens of steps over the same form and unit. While a
// DocumentSession is open, the files it has opened are documents: the
// text-file functions of this library (ReadLines, WriteLines, ReadFileBytes,
// FileExists, ...) work on their lines in memory, and each document whose
// lines changed is written once, when the session saves. Copying, moving or
// deleting a document's file through this library sees its pending changes:
// a copy or move from it writes them first, one onto it or a deletion drops
// them. Every other path goes to the disk as usual.
//
// Sessions nest; the newest one is current. Everything runs on one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexa::rtl {

using StringList = std::vector<std::string>;

class DocumentSession {
 public:
  DocumentSession();
  // Changes not saved are dropped: the files stay as they were.
  ~DocumentSession();
  DocumentSession(const DocumentSession&) = delete;
  DocumentSession& operator=(const DocumentSession&) = delete;

  // The file at `path` becomes a document; it is read at its first use.
  void Open(const std::string& path);
  // The document at `path` starts as a copy of the file `from` (read now):
  // at the save it is written with those very bytes unless its lines
  // changed, so a copy that the steps then edit is written once. False, with
  // the cause in `why`, when `from` cannot be read or the copy could not be
  // made (`path` is `from` itself, a folder, or in no folder).
  bool OpenCopy(const std::string& path, const std::string& from, std::string* why = nullptr);
  // Takes back the document at `path`, which the session was to write: it
  // is dropped, and a copy not written yet leaves the disk as it was (an
  // earlier file at `path` stays, and the folder cache is told, see
  // NoteFileTakenBack); any other document's file is deleted.
  void TakeBack(const std::string& path);
  // The document at `to` takes the text of the one at `from`, written at the
  // save as a copy is, and `from` is taken back. Without a document at
  // `from`, the file is moved (MoveFileOverwrite). False, with the cause in
  // `why`, when there is no such file or a folder has the name `to`.
  bool Move(const std::string& from, const std::string& to, std::string* why = nullptr);
  // Writes every document whose text differs from its file, in the order
  // they were opened, each atomically with CR LF after every line. Throws
  // FileError, naming the file and the cause, for the first that fails; the
  // documents not yet written stay pending.
  void Save();

  struct Document;
  // The document at `path` in the current session, nullptr when none.
  static Document* Find(const std::string& path);
  const std::vector<std::unique_ptr<Document>>& Documents() const { return documents_; }

 private:
  std::vector<std::unique_ptr<Document>> documents_;
  DocumentSession* previous_;
};

// The session of a step that edits files: the caller's when the caller has
// one open (its files are then written when the caller saves), else one of
// the step's own while it lives.
class StepSession {
 public:
  StepSession();
  StepSession(const StepSession&) = delete;
  StepSession& operator=(const StepSession&) = delete;

  DocumentSession& Session() { return own_ ? *own_ : *joined_; }
  // Saves the step's own session; a caller's session is left to the caller.
  void Save();

 private:
  DocumentSession* joined_;
  std::optional<DocumentSession> own_;
};

// A snapshot of a document: its lines (nullptr when the file does not exist)
// and a version that changes with every write and is never reused.
struct DocumentView {
  std::shared_ptr<const StringList> lines;
  std::uint64_t version = 0;
};

// The document at `path` in the current session; nullopt when the path is
// not one (or no session is open).
std::optional<DocumentView> ViewDocument(const std::string& path);

// Data derived from one version of a document (a scan of a form, say),
// kept with it so that later readers of the same version reuse it; `kind`
// tells apart the kinds of data (any address that is the kind's own). Empty
// when nothing of that kind was attached to that version.
std::shared_ptr<const void> DocumentAttachment(const std::string& path, std::uint64_t version, const void* kind);
void AttachToDocument(const std::string& path, std::uint64_t version, const void* kind,
                      std::shared_ptr<const void> data);

// The hooks of the text-file and path functions. Each returns false when
// the path is no document, and the caller then goes to the disk.
namespace documents {
bool Read(const std::string& path, std::optional<StringList>& out);
bool ReadBytes(const std::string& path, std::optional<std::string>& out);
// Takes the lines (moved from) only when the path is a document.
bool Write(const std::string& path, StringList& lines);
bool Exists(const std::string& path, bool& exists);
// A document in the folder of `path` whose name equals its name ignoring
// case and whose file exists (perhaps only in memory yet).
std::optional<std::string> FindIgnoreCase(const std::string& path);
// Before the file is read by something else (a copy or a move from it).
void Flush(const std::string& path);
// After its file was replaced, moved away or deleted behind the document.
void Reset(const std::string& path);
}  // namespace documents

}  // namespace vexa::rtl
