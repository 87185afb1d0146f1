/*
 * Carries output bytes to a Win32 handle, either a standard stream or a file opened by path, and
 * reports failures as text. The factories pass each handle to describe, whose findings steer the
 * rest: disk files are written directly and can be compared or cut, while other handles are
 * written from a helper thread so that a stalled reader cannot hold the caller.
 * guardStandardStreams has to run before the standard objects are built, because they copy the
 * flags it records. Only handles opened here are closed here.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/output_file.h"

namespace console {
namespace {

bool closedAtStart[2] = {false, false};  // standard output, standard error

// The largest write at once: a cancelled write loses little.
constexpr DWORD CHUNK = 64 * 1024;

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE when the
// call fails, so both count as closed.
bool isClosed(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

// The system's words for an error, with the names POSIX gives the common ones, so that the
// messages read the same on every platform.
std::string reasonOf(DWORD error) {
  switch (error) {
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED: return "Broken pipe (the reader closed)";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "No space left on device";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "No such file or directory";
    case ERROR_ACCESS_DENIED: return "Permission denied";
    default: break;
  }
  char text[256] = {};
  const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text, nullptr);
  std::string reason(text, length);
  // System messages usually end in a full stop and a line break, which would break up a message
  // built around them. If no text was found, the result is the bare number, such as "error 1234".
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

// A write to a pipe or a console, which may block for as long as its reader or its user
// likes (a pipe nobody reads, a console window whose text is being selected), made on a
// thread of its own, with its own copy of the bytes, while this one waits and asks carryOn()
// ten times a second. False when carryOn() gave up: the thread is left to its write, and
// ends with the process.
struct WriteAside {
  std::string bytes;
  DWORD count = 0;
  DWORD error = 0;
  bool done = false;
  std::mutex mutex;
  std::condition_variable finished;
};

bool writeAside(HANDLE file, const char* data, DWORD size, const OutputFile::CarryOn& carryOn,
                DWORD& count, DWORD& error) {
  // Shared ownership keeps the bytes, mutex and condition alive for whichever side finishes last;
  // after a give-up the thread still uses them when this call has returned.
  auto job = std::make_shared<WriteAside>();
  job->bytes.assign(data, size);
  std::thread([job, file] {
    // The write runs without the mutex, since wait_for must retake it to wake up and let carryOn
    // be asked.
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, job->bytes.data(), static_cast<DWORD>(job->bytes.size()),
                                &written, nullptr);
    // The last error belongs to the thread that made the call, so it is read here and handed over
    // in the job.
    const DWORD failure = ok ? 0 : ::GetLastError();
    const std::lock_guard<std::mutex> lock(job->mutex);
    job->count = written;
    job->error = failure;
    job->done = true;
    job->finished.notify_one();
  }).detach();
  std::unique_lock<std::mutex> lock(job->mutex);
  while (
      !job->finished.wait_for(lock, std::chrono::milliseconds(100), [&job] { return job->done; })) {
    // Released so that the writer can post its result while carryOn runs.
    lock.unlock();
    const bool goOn = carryOn();
    lock.lock();
    // A write that finished while carryOn was running still counts, even if the answer was to
    // stop: the next wait_for sees done and returns at once.
    if (!goOn && !job->done) return false;
  }
  count = job->count;
  error = job->error;
  return true;
}

}  // namespace

void OutputFile::guardStandardStreams() {
  // Windows gives a file opened later no standard handle of its own accord.
  closedAtStart[0] = isClosed(::GetStdHandle(STD_OUTPUT_HANDLE));
  closedAtStart[1] = isClosed(::GetStdHandle(STD_ERROR_HANDLE));
}

void OutputFile::describe(std::intptr_t handle, bool standard) {
  handle_ = handle;
  const HANDLE file = handleOf(handle);
  if (isClosed(file)) return;
  const DWORD type = ::GetFileType(file);
  regular_ = type == FILE_TYPE_DISK;
  pipe_ = type == FILE_TYPE_PIPE;
  BY_HANDLE_FILE_INFORMATION information{};
  // The volume serial number and the 64-bit file index together identify a disk file; sameFileAs
  // and isFileAt compare them. The index comes in two halves: high 1 and low 5 make 4294967301.
  if (regular_ && ::GetFileInformationByHandle(file, &information)) {
    device_ = information.dwVolumeSerialNumber;
    fileNumber_ =
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  }
  // A redirected standard stream may already stand past the beginning of its file, for example
  // when appending. That offset is kept so that truncate never cuts what was there before.
  if (!standard || !regular_) return;
  LARGE_INTEGER zero{};
  LARGE_INTEGER offset{};
  if (::SetFilePointerEx(file, zero, &offset, FILE_CURRENT)) {
    start_ = static_cast<std::uint64_t>(offset.QuadPart);
  }
}

std::unique_ptr<OutputFile> OutputFile::standardOutput() {
  std::unique_ptr<OutputFile> file(new OutputFile());
  file->closedAtStart_ = closedAtStart[0];
  file->describe(reinterpret_cast<std::intptr_t>(::GetStdHandle(STD_OUTPUT_HANDLE)), true);
  return file;
}

std::unique_ptr<OutputFile> OutputFile::standardError() {
  std::unique_ptr<OutputFile> file(new OutputFile());
  file->closedAtStart_ = closedAtStart[1];
  file->describe(reinterpret_cast<std::intptr_t>(::GetStdHandle(STD_ERROR_HANDLE)), true);
  return file;
}

std::unique_ptr<OutputFile> OutputFile::open(const std::string& path, const CarryOn& carryOn,
                                             std::string& why) {
  (void)carryOn;
  constexpr DWORD SHARING = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  bool created = true;
  // CREATE_NEW fails if the file exists, so success proves that this call made it, which
  // removeIfCreated relies on. The fallback opens an existing file without emptying it: old bytes
  // stay until they are overwritten or truncate cuts them.
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, SHARING, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS) {
    created = false;
    file = ::CreateFileA(path.c_str(), GENERIC_WRITE, SHARING, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (file == INVALID_HANDLE_VALUE) {
    why = "cannot create '" + path + "': " + reasonOf(::GetLastError());
    return nullptr;
  }
  std::unique_ptr<OutputFile> output(new OutputFile());
  output->path_ = path;
  output->ownsHandle_ = true;
  output->created_ = created;
  output->describe(reinterpret_cast<std::intptr_t>(file), false);
  return output;
}

OutputFile::~OutputFile() {
  if (ownsHandle_ && !isClosed(handleOf(handle_))) ::CloseHandle(handleOf(handle_));
}

bool OutputFile::sameFileAs(const OutputFile& other) const {
  // Pipes and consoles never match, not even themselves, because only disk files have an identity
  // to compare.
  return regular_ && other.regular_ && !closedAtStart_ && !other.closedAtStart_ &&
         device_ == other.device_ && fileNumber_ == other.fileNumber_;
}

bool OutputFile::isFileAt(const std::string& path) const {
  if (!regular_ || closedAtStart_) return false;
  // Opened for its attributes only, with every sharing allowed, so that nothing is disturbed.
  const HANDLE file =
      ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(file, &information) != 0;
  ::CloseHandle(file);
  return known && information.dwVolumeSerialNumber == device_ &&
         ((static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
          information.nFileIndexLow) == fileNumber_;
}

OutputFile::Written OutputFile::write(const char* data, std::size_t size, const CarryOn& carryOn) {
  Written written;
  const HANDLE file = handleOf(handle_);
  if (closedAtStart_ || isClosed(file)) {
    written.error = "it was closed when the program started";
    return written;
  }
  // For 150000 bytes the chunks are 65536, 65536 and 18928. A short write just moves the start of
  // the next chunk, and carryOn is consulted only for handles that are not disk files.
  while (written.bytes < size) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - written.bytes, CHUNK));
    DWORD count = 0;
    DWORD error = 0;
    if (regular_) {
      if (!::WriteFile(file, data + written.bytes, chunk, &count, nullptr))
        error = ::GetLastError();
    } else if (!writeAside(file, data + written.bytes, chunk, carryOn, count, error)) {
      // The abandoned chunk is not added to written.bytes, although part of it may still reach the
      // reader.
      written.gaveUp = true;
      return written;
    }
    // Added before the error is looked at, so the caller learns how much went out even when the
    // write failed.
    written.bytes += count;
    if (error != 0) {
      written.error = reasonOf(error);
      return written;
    }
  }
  return written;
}

std::string OutputFile::truncate(std::uint64_t length) {
  const HANDLE file = handleOf(handle_);
  if (!regular_ || closedAtStart_ || isClosed(file)) return std::string();
  LARGE_INTEGER position{};
  // The length counts from start_: with start_ = 100 and length = 40 the file ends at byte 140.
  // The file pointer stays there, so a later write continues from the cut. An empty result means
  // success or that there was nothing to cut.
  position.QuadPart = static_cast<LONGLONG>(start_ + length);
  if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) {
    return reasonOf(::GetLastError());
  }
  return std::string();
}

std::string OutputFile::close() {
  if (!ownsHandle_ || isClosed(handleOf(handle_))) return std::string();
  const HANDLE file = handleOf(handle_);
  // Forgotten before closing, so that a second close or the destructor cannot close a handle value
  // the system may have reused.
  handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  return ::CloseHandle(file) ? std::string() : reasonOf(::GetLastError());
}

void OutputFile::removeIfCreated() {
  // Closing first lets the deletion take effect at once instead of waiting for this handle. A file
  // that existed before open is left in place.
  close();
  if (created_ && !path_.empty()) ::DeleteFileA(path_.c_str());
}

}  // namespace console
