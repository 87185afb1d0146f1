// Where a batch's bytes go, at the level of the system: standard output or error, or a file
// opened by its path without being truncated (made when it is missing), so that nothing there
// is lost before the caller has checked every output and has a row to write. Tells two
// outputs that are one file apart (device and file number, however they are named), cuts a
// regular file back to a length, and writes without ever waiting out a blocked output: while
// the output takes no bytes, the caller's `carryOn` is asked at least ten times a second
// whether to keep waiting. The caller owns the OutputFile; one thread uses it at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace console {

class OutputFile {
 public:
  // Returns false to give up waiting on an output that takes no bytes.
  using CarryOn = std::function<bool()>;

  // Gives each standard stream that is closed when the program starts a stand-in (the null
  // device), so that no file opened later takes its place and receives text meant for it.
  // Called once, before any file is opened.
  static void guardStandardStreams();

  // Standard output or error. A stream that was closed at the start takes nothing: every
  // write fails, saying so.
  static std::unique_ptr<OutputFile> standardOutput();
  static std::unique_ptr<OutputFile> standardError();
  // The file at path, for writing at its start, as it is (not truncated); made, empty, when
  // it is missing. A FIFO without a reader is waited for while carryOn() allows. nullptr, with
  // "cannot create 'PATH': REASON" in why, when it cannot be opened (or carryOn() gave up).
  static std::unique_ptr<OutputFile> open(const std::string& path, const CarryOn& carryOn,
                                          std::string& why);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // A regular file: it can be cut back, and a write to it does not block.
  bool isRegular() const { return regular_; }
  // A FIFO or a pipe: bytes written there cannot be taken back either.
  bool isPipe() const { return pipe_; }
  // Both are the same file, of the kind whose contents one would spoil for the other (a
  // regular file or a FIFO); devices such as the null device may be shared.
  bool sameFileAs(const OutputFile& other) const;
  // The file at path (to be read, say) is this one, by the same test.
  bool isFileAt(const std::string& path) const;
  // Whether open() made the file.
  bool wasCreated() const { return created_; }
  bool wasClosedAtStart() const { return closedAtStart_; }

  struct Written {
    std::size_t bytes = 0;  // how many of the bytes were written
    bool gaveUp = false;    // carryOn() returned false while the output was blocked
    std::string error;      // what failed, when a write failed
  };
  // Writes size bytes of data, waiting while carryOn() allows.
  Written write(const char* data, std::size_t size, const CarryOn& carryOn);
  // Cuts a regular file to `length` bytes past where this program started writing it; an
  // empty text, or what failed.
  std::string truncate(std::uint64_t length);
  // Closes a file opened by path (the standard streams stay open); an empty text, or what
  // failed.
  std::string close();
  // Closes a file this program made and removes it again.
  void removeIfCreated();

 private:
  OutputFile() = default;
  // Takes the handle and learns what it is: its kind, its identity and where this program
  // starts writing it.
  void describe(std::intptr_t handle, bool standard);

  std::string path_;
  // A POSIX descriptor, or a Windows handle.
  std::intptr_t handle_ = -1;
  bool ownsHandle_ = false;
  bool regular_ = false;
  bool pipe_ = false;
  bool created_ = false;
  bool closedAtStart_ = false;
  // Where the program started writing: the start of a file it opened, the offset of a
  // standard stream at the start.
  std::uint64_t start_ = 0;
  std::uint64_t device_ = 0;
  std::uint64_t fileNumber_ = 0;
};

}  // namespace console
