// Where the batch's rows go: a file gets every row, and keeps what it held until its first
// write; a write that fails is reported once, names the output and the reason, and drops the
// rows after it; a file that fills up mid-buffer is cut back to the last whole row; a blocked
// output is given up when the caller says so.
#include "batch/row_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

std::string contentsOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string temporaryPath(const char* name) { return ::testing::TempDir() + "row_output_" + name; }

// Rows of 100 bytes, numbered, so a cut row shows.
std::string rows(int first, int count) {
  std::string text;
  for (int i = first; i < first + count; ++i) {
    std::string row = std::to_string(i) + ',';
    row.append(99 - row.size(), 'x');
    text += row + '\n';
  }
  return text;
}

TEST(RowOutputTest, AFileGetsEveryRow) {
  const std::string path = temporaryPath("every");
  std::string why;
  auto output = RowOutput::open(path, why);
  ASSERT_TRUE(output) << why;
  for (int i = 0; i < 2000; i += 10) output->add(rows(i, 10));  // three buffers and more
  EXPECT_TRUE(output->close());
  EXPECT_FALSE(output->failed());
  EXPECT_EQ(contentsOf(path), rows(0, 2000));
  std::remove(path.c_str());
}

TEST(RowOutputTest, AFileThatCannotBeMadeSaysWhy) {
  std::string why;
  EXPECT_FALSE(RowOutput::open(temporaryPath("no/such/folder/file"), why));
  EXPECT_NE(why.find("cannot create '"), std::string::npos) << why;
}

// What a file held stays until the first write empties it: an output given up before it
// wrote (another output could not be opened, the batch stopped before its first row) leaves
// it as it was, and one this program made is removed again.
TEST(RowOutputTest, AFileIsLeftAsItWasUntilItsFirstWrite) {
  const std::string path = temporaryPath("kept");
  std::ofstream(path, std::ios::binary) << "precious, and longer than the rows\n";
  std::string why;
  auto output = RowOutput::open(path, why);
  ASSERT_TRUE(output) << why;
  output->addHeader("header\n");
  EXPECT_EQ(contentsOf(path), "precious, and longer than the rows\n");
  EXPECT_FALSE(output->hasRows());
  output->abandon();
  EXPECT_EQ(contentsOf(path), "precious, and longer than the rows\n");

  // Written: the old contents are gone, all of them.
  output = RowOutput::open(path, why);
  ASSERT_TRUE(output) << why;
  output->addHeader("header\n");
  output->add(rows(0, 2));
  EXPECT_TRUE(output->close());
  EXPECT_EQ(contentsOf(path), "header\n" + rows(0, 2));
  EXPECT_EQ(output->rowsWritten(), 2u);
  std::remove(path.c_str());

  output = RowOutput::open(path, why);
  ASSERT_TRUE(output) << why;
  output->abandon();
  EXPECT_FALSE(std::ifstream(path).good()) << "the file made was left behind";
}

#ifndef _WIN32
// A FIFO whose reader never reads: once its buffer is full the output asks whether to go on
// waiting, and gives the write up when told to, without failing.
TEST(RowOutputTest, ABlockedOutputIsGivenUpWhenTheCallerSaysSo) {
  const std::string path = temporaryPath("blocked.fifo");
  std::remove(path.c_str());
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string why;
  auto output = RowOutput::open(path, why);
  ASSERT_TRUE(output) << why;
  int asked = 0;
  output->whileBlocked([&asked] { return ++asked < 3; });
  for (int i = 0; i < 20000 && !output->gaveUp(); i += 10) output->add(rows(i, 10));
  EXPECT_TRUE(output->gaveUp());
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(output->failed());
  EXPECT_TRUE(output->close());
  // The rows before the blocked write reached the reader whole.
  std::string received(1 << 20, '\0');
  const ssize_t count = ::read(reader, received.data(), received.size());
  ASSERT_GT(count, 0);
  received.resize(static_cast<std::size_t>(count));
  EXPECT_EQ(received.substr(0, received.size() / 100 * 100), rows(0, static_cast<int>(count / 100)));
  EXPECT_EQ(output->rowsWritten(), static_cast<std::uint64_t>(count / 100));
  ::close(reader);
  std::remove(path.c_str());
}

TEST(RowOutputTest, AFullDiskFailsOnceWithItsReason) {
  std::string why;
  auto output = RowOutput::open("/dev/full", why);
  ASSERT_TRUE(output) << why;
  output->add(rows(0, 3));
  EXPECT_FALSE(output->flush());
  EXPECT_EQ(output->failure(), "cannot write to '/dev/full': No space left on device");
  output->add(rows(3, 3));
  EXPECT_FALSE(output->close());
  EXPECT_EQ(output->failure(), "cannot write to '/dev/full': No space left on device");
}

// The file may grow to 100050 bytes: the second buffer fills it in the middle of row 1000, and
// every whole row that fits is kept (the header's 7 bytes and 1000 rows of 100), not only the
// buffers written in full.
TEST(RowOutputTest, AFileThatFillsUpKeepsEveryWholeRowThatFits) {
  const std::string path = temporaryPath("full");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 100050;
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    auto output = RowOutput::open(path, why);
    if (!output) ::_exit(3);
    output->addHeader("header\n");
    for (int i = 0; i < 2000; i += 10) output->add(rows(i, 10));
    if (output->close() || output->failure().find("File too large") == std::string::npos) {
      ::_exit(4);
    }
    ::_exit(output->rowsWritten() == 1000 ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string written = contentsOf(path);
  ASSERT_EQ(written.size(), 7u + 1000 * 100);
  EXPECT_TRUE(written == "header\n" + rows(0, 1000));
  std::remove(path.c_str());
}
#endif

}  // namespace
