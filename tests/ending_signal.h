// The signals that end the program, as the terminal tests deliver them: typed as their key
// where a terminal has one, sent otherwise. After one, the child must have died of it and left
// the terminal cooked with the cursor shown.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <ostream>
#include <string>

#include "pty_session.h"

struct EndingSignal {
  const char* name;
  int number;
  const char* typed;  // the key that raises it on a terminal, or nullptr to send it
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const EndingSignal& signal, std::ostream* os) { *os << signal.name; }

// screenRestored: the screen's restoring sequence (cursor shown) can reach the terminal; not
// so while its output is held with Ctrl-S.
inline void deliverAndExpectRestored(PtySession& session, const EndingSignal& signal,
                                     bool screenRestored = true) {
  const std::size_t before = session.output().size();
  if (signal.typed != nullptr) {
    session.send(signal.typed);
  } else {
    session.signal(signal.number);
  }
  const int status = session.waitForExit(std::chrono::milliseconds(5000));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), signal.number);
  EXPECT_TRUE(session.terminalIsCooked());
  if (!screenRestored) return;
  // The cursor is left shown: the last cursor sequence written shows it.
  const std::string& out = session.output();
  EXPECT_NE(out.find("\x1b[?25h", before), std::string::npos);
  EXPECT_EQ(out.rfind("\x1b[?25h"), out.rfind("\x1b[?25"));
}
