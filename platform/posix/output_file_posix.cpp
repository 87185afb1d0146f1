#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/output_file.h"

namespace console {
namespace {

// How long a wait on a blocked output lasts before carryOn() is asked again.
constexpr int WAIT_MS = 100;

bool closedAtStart[3] = {false, false, false};

std::string reasonOf(int error) {
  return error != 0 ? std::strerror(error) : std::string("the write failed");
}

}  // namespace

void OutputFile::guardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one.
    const int standIn = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    closedAtStart[fd] = true;
    if (standIn != fd && standIn >= 0) ::close(standIn);
  }
}

void OutputFile::describe(std::intptr_t handle, bool standard) {
  handle_ = handle;
  const int fd = static_cast<int>(handle);
  struct stat status {};
  if (::fstat(fd, &status) != 0) return;
  regular_ = S_ISREG(status.st_mode);
  pipe_ = S_ISFIFO(status.st_mode);
  device_ = static_cast<std::uint64_t>(status.st_dev);
  fileNumber_ = static_cast<std::uint64_t>(status.st_ino);
  if (!standard || !regular_) return;
  // A stream the shell opened for appending writes at the end, wherever its offset reads.
  const int flags = ::fcntl(fd, F_GETFL);
  const off_t offset = ::lseek(fd, 0, SEEK_CUR);
  start_ = (flags != -1 && (flags & O_APPEND) != 0) || offset < 0
               ? static_cast<std::uint64_t>(status.st_size)
               : static_cast<std::uint64_t>(offset);
}

std::unique_ptr<OutputFile> OutputFile::standardOutput() {
  std::unique_ptr<OutputFile> file(new OutputFile());
  file->closedAtStart_ = closedAtStart[STDOUT_FILENO];
  file->describe(STDOUT_FILENO, true);
  return file;
}

std::unique_ptr<OutputFile> OutputFile::standardError() {
  std::unique_ptr<OutputFile> file(new OutputFile());
  file->closedAtStart_ = closedAtStart[STDERR_FILENO];
  file->describe(STDERR_FILENO, true);
  return file;
}

std::unique_ptr<OutputFile> OutputFile::open(const std::string& path, const CarryOn& carryOn,
                                             std::string& why) {
  // Not blocking: a FIFO without a reader is refused at once (and waited for here), and a write
  // to it that finds no room comes back at once.
  constexpr int FLAGS = O_WRONLY | O_NONBLOCK | O_CLOEXEC;
  bool created = false;
  int fd = -1;
  bool danglingTried = false;
  for (;;) {
    fd = ::open(path.c_str(), FLAGS | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      created = true;
      break;
    }
    if (errno != EEXIST) break;
    fd = ::open(path.c_str(), FLAGS);
    if (fd >= 0) break;
    if (errno == ENOENT && !danglingTried) {
      // A symbolic link to a file that is missing: made where the link points.
      danglingTried = true;
      fd = ::open(path.c_str(), FLAGS | O_CREAT, 0666);
      created = fd >= 0;
      if (fd >= 0) break;
    }
    if (errno != ENXIO) break;
    // A FIFO with no reader yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(WAIT_MS / 2));
    if (!carryOn()) {
      why = "cannot create '" + path + "': no reader came to the FIFO";
      return nullptr;
    }
  }
  if (fd < 0) {
    why = "cannot create '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<OutputFile> file(new OutputFile());
  file->path_ = path;
  file->ownsHandle_ = true;
  file->created_ = created;
  file->describe(fd, false);
  return file;
}

OutputFile::~OutputFile() {
  if (ownsHandle_ && handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool OutputFile::sameFileAs(const OutputFile& other) const {
  return (regular_ || pipe_) && !closedAtStart_ && !other.closedAtStart_ &&
         device_ == other.device_ && fileNumber_ == other.fileNumber_ && handle_ >= 0 &&
         other.handle_ >= 0;
}

bool OutputFile::isFileAt(const std::string& path) const {
  struct stat status {};
  if ((!regular_ && !pipe_) || closedAtStart_ || handle_ < 0 ||
      ::stat(path.c_str(), &status) != 0) {
    return false;
  }
  return static_cast<std::uint64_t>(status.st_dev) == device_ &&
         static_cast<std::uint64_t>(status.st_ino) == fileNumber_;
}

OutputFile::Written OutputFile::write(const char* data, std::size_t size, const CarryOn& carryOn) {
  Written written;
  if (closedAtStart_) {
    written.error = "it was closed when the program started";
    return written;
  }
  const int fd = static_cast<int>(handle_);
  while (written.bytes < size) {
    if (!regular_) {
      // Wait for room, asking now and then whether to go on waiting.
      struct pollfd room {};
      room.fd = fd;
      room.events = POLLOUT;
      const int ready = ::poll(&room, 1, WAIT_MS);
      if (ready <= 0) {
        if (ready < 0 && errno != EINTR) {
          written.error = reasonOf(errno);
          return written;
        }
        if (!carryOn()) {
          written.gaveUp = true;
          return written;
        }
        continue;
      }
    }
    // After poll, a pipe or a terminal takes PIPE_BUF bytes without blocking; a write that
    // blocks all the same is ended by a stop signal (caught without SA_RESTART).
    const std::size_t left = size - written.bytes;
    const std::size_t chunk =
        regular_ || ownsHandle_ ? left : std::min<std::size_t>(left, PIPE_BUF);
    const ssize_t count = ::write(fd, data + written.bytes, chunk);
    if (count > 0) {
      written.bytes += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!carryOn()) {
        written.gaveUp = true;
        return written;
      }
      continue;
    }
    written.error = reasonOf(count < 0 ? errno : 0);
    return written;
  }
  return written;
}

std::string OutputFile::truncate(std::uint64_t length) {
  if (!regular_ || closedAtStart_) return std::string();
  if (::ftruncate(static_cast<int>(handle_), static_cast<off_t>(start_ + length)) != 0) {
    return std::strerror(errno);
  }
  return std::string();
}

std::string OutputFile::close() {
  if (!ownsHandle_ || handle_ < 0) return std::string();
  const int fd = static_cast<int>(handle_);
  handle_ = -1;
  return ::close(fd) == 0 ? std::string() : std::strerror(errno);
}

void OutputFile::removeIfCreated() {
  close();
  if (created_ && !path_.empty()) ::unlink(path_.c_str());
}

}  // namespace console
