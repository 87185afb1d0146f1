// The summary in the real program: the two questions of the README's examples answered by
// the summary alone, every figure of its text, its CSV and the report's tables checked against
// the same figures computed here from the CSV; a stopped batch says how far it got and
// summarizes the rows it finished; summarize refuses another experiment's rows and writes
// nothing; --quiet; the text plot only on a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch_program_support.h"
#include "pty_session.h"
#include "vt_screen.h"

namespace {

using std::chrono::milliseconds;

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream stream(line);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The figures of one combination, computed from its CSV rows the plain way: sorting, summing.
struct Expected {
  std::vector<double> shares;  // humans died out, zombies died out, day limit (both never here)
  std::vector<std::pair<double, double>> intervals;
  double mean, sd, q1, median, q3, cutOff, humans, zombies;
  int runs;
};

// The 95 % Wilson score interval as textbooks write it.
std::pair<double, double> wilson(double k, double n) {
  const double z = 1.959963984540054;
  const double p = k / n;
  const double centre = p + z * z / (2 * n);
  const double spread = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
  return {(centre - spread) / (1 + z * z / n), (centre + spread) / (1 + z * z / n)};
}

// The quantile between the two nearest of the sorted values (position p x (n - 1)).
double quantile(const std::vector<double>& sorted, double p) {
  const double position = p * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(position);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (position - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

// By the value of the CSV's column `column` (the swept setting).
std::map<int, Expected> expectedOf(const std::string& csv, std::size_t column) {
  std::map<int, std::vector<std::vector<std::string>>> groups;
  const std::vector<std::string> lines = linesOf(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = fieldsOf(lines[i]);
    groups[std::stoi(fields[column])].push_back(fields);
  }
  std::map<int, Expected> expected;
  for (const auto& [value, rows] : groups) {
    Expected figures{};
    const double n = static_cast<double>(rows.size());
    figures.runs = static_cast<int>(rows.size());
    std::vector<double> days;
    double humans = 0, zombies = 0;
    for (const char* outcome : {"humans_died_out", "zombies_died_out", "day_limit"}) {
      const auto count = static_cast<double>(std::count_if(
          rows.begin(), rows.end(), [outcome](const auto& row) { return row[12] == outcome; }));
      figures.shares.push_back(count / n);
      figures.intervals.push_back(wilson(count, n));
    }
    for (const auto& row : rows) {
      days.push_back(std::stod(row[9]));
      humans += std::stod(row[10]);
      zombies += std::stod(row[11]);
    }
    std::sort(days.begin(), days.end());
    double sum = 0;
    for (double d : days) sum += d;
    figures.mean = sum / n;
    double squares = 0;
    for (double d : days) squares += (d - figures.mean) * (d - figures.mean);
    figures.sd = std::sqrt(squares / (n - 1));
    figures.q1 = quantile(days, 0.25);
    figures.median = quantile(days, 0.5);
    figures.q3 = quantile(days, 0.75);
    figures.cutOff = figures.shares[2];
    figures.humans = humans / n;
    figures.zombies = zombies / n;
    expected[value] = figures;
  }
  return expected;
}

// The cells of the HTML table rows of the report, in order.
std::vector<std::vector<std::string>> htmlRows(const std::string& html) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t at = html.find("<tr><td>"); at != std::string::npos;
       at = html.find("<tr><td>", at + 1)) {
    const std::size_t end = html.find("</tr>", at);
    std::vector<std::string> cells;
    for (std::size_t cell = html.find("<td>", at); cell < end; cell = html.find("<td>", cell + 1)) {
      cells.push_back(html.substr(cell + 4, html.find("</td>", cell) - cell - 4));
    }
    rows.push_back(cells);
  }
  return rows;
}

struct Question {
  const char* name;
  std::vector<std::string> arguments;
  std::size_t column;  // the swept setting's CSV column
  std::size_t values;
};

class SummaryAnswersTest : public ::testing::TestWithParam<Question> {};

TEST_P(SummaryAnswersTest, EveryFigureAgreesWithTheCsv) {
  const Question& question = GetParam();
  const std::string csv = temporaryPath("answers.csv");
  const std::string summaryCsv = temporaryPath("answers_summary.csv");
  const std::string report = temporaryPath("answers.html");
  std::vector<std::string> arguments = question.arguments;
  for (const char* more :
       {"--csv", csv.c_str(), "--summary", summaryCsv.c_str(), "--report", report.c_str()}) {
    arguments.push_back(more);
  }
  const Ended ended = run(PROGRAM_PATH, arguments);
  ASSERT_EQ(exitStatus(ended), 0) << ended.err;
  const std::map<int, Expected> expected = expectedOf(contentsOf(csv), question.column);
  ASSERT_EQ(expected.size(), question.values);

  // The text: the outcomes' table, then the days' table, a row per value in order.
  const std::vector<std::string> lines = linesOf(ended.out);
  const auto outcomes = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("outcomes: ", 0) == 0;
  });
  const auto days = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("days: ", 0) == 0;
  });
  ASSERT_NE(outcomes, lines.end()) << ended.out;
  ASSERT_NE(days, lines.end()) << ended.out;
  const std::vector<std::string> summaryRows = linesOf(contentsOf(summaryCsv));
  ASSERT_EQ(summaryRows.size(), 1 + question.values);
  const std::vector<std::vector<std::string>> html = htmlRows(contentsOf(report));
  ASSERT_EQ(html.size(), 2 * question.values);
  std::size_t row = 0;
  for (const auto& [value, figures] : expected) {
    SCOPED_TRACE("value " + std::to_string(value));
    std::vector<std::string> shares{std::to_string(value), std::to_string(figures.runs)};
    for (std::size_t i = 0; i < 3; ++i) {
      shares.push_back(oneDecimal(100 * figures.shares[i]));
      shares.push_back(oneDecimal(100 * figures.intervals[i].first) + '-' +
                       oneDecimal(100 * figures.intervals[i].second));
    }
    std::vector<std::string> spread{std::to_string(value)};
    for (double figure : {figures.mean, figures.sd, figures.q1, figures.median, figures.q3,
                          100 * figures.cutOff, figures.humans, figures.zombies}) {
      spread.push_back(oneDecimal(figure));
    }
    EXPECT_EQ(wordsOf(*(outcomes + 2 + static_cast<long>(row))), shares);
    EXPECT_EQ(wordsOf(*(days + 3 + static_cast<long>(row))), spread);
    EXPECT_EQ(html[row], shares);
    EXPECT_EQ(html[question.values + row], spread);
    // The summary's CSV: the settings and rng, runs, then share, low, high per outcome (both
    // died out third), then the days and the final counts.
    const std::vector<std::string> fields = fieldsOf(summaryRows[1 + row]);
    ASSERT_EQ(fields.size(), 7u + 2 + 12 + 7);
    EXPECT_EQ(fields[question.column], std::to_string(value));
    EXPECT_EQ(fields[8], std::to_string(figures.runs));
    const std::size_t outcomeAt[] = {9, 12, 18};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(std::stod(fields[outcomeAt[i]]), figures.shares[i], 1e-6);
      EXPECT_NEAR(std::stod(fields[outcomeAt[i] + 1]), figures.intervals[i].first, 1e-6);
      EXPECT_NEAR(std::stod(fields[outcomeAt[i] + 2]), figures.intervals[i].second, 1e-6);
    }
    EXPECT_EQ(fields[15], "0.000000");  // both died out
    std::size_t at = 21;
    for (double figure : {figures.mean, figures.sd, figures.q1, figures.median, figures.q3,
                          figures.humans, figures.zombies}) {
      EXPECT_NEAR(std::stod(fields[at++]), figure, 1e-6);
    }
    ++row;
  }
  for (const std::string& path : {csv, summaryCsv, report}) ::unlink(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Questions, SummaryAnswersTest,
    ::testing::Values(
        // How does the starving limit change how often zombies win?
        Question{"StarvingLimit", {"--batch", "100", "--starve", "1:6", "--seed", "1"}, 5, 6},
        // How does the number of starting zombies change the length of a run?
        Question{
            "StartingZombies", {"--batch", "100", "--zombies", "5:50:5", "--seed", "7"}, 2, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// A city whose runs end in every way within a few hundred days.
const std::vector<std::string> SMALL_CITY = {"--size",    "12", "--humans", "40",
                                             "--zombies", "4",  "--days",   "200"};

std::vector<std::string> with(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// From the "held:" line on: the tables.
std::string tablesOf(const std::string& summary) {
  const std::size_t held = summary.find("held: ");
  return held == std::string::npos ? std::string() : summary.substr(held);
}

class StoppedSummaryTest : public ::testing::TestWithParam<int> {};

TEST_P(StoppedSummaryTest, SaysHowFarItGotAndSummarizesTheRowsItFinished) {
  const int signalNumber = GetParam();
  const std::string csv = temporaryPath("stopped_summary.csv");
  const std::string out = temporaryPath("stopped_summary.out");
  const int outFile = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int nothing = ::open("/dev/null", O_WRONLY);
  const pid_t child =
      start(PROGRAM_PATH, with(SMALL_CITY, {"--batch", "1000000", "--seed", "5", "--csv", csv}),
            outFile, nothing);
  ::close(outFile);
  ::close(nothing);
  std::this_thread::sleep_for(milliseconds(1000));
  ::kill(child, signalNumber);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), signalNumber);
  const std::string summary = contentsOf(out);
  const std::size_t rows = linesOf(contentsOf(csv)).size() - 1;
  ASSERT_GT(rows, 0u);
  const std::vector<std::string> lines = linesOf(summary);
  ASSERT_GE(lines.size(), 2u) << summary;
  EXPECT_EQ(lines[1], "stopped after " + std::to_string(rows) + " of 1000000 runs") << summary;
  // The tables are those of the rows written: summarize reads the same from the CSV.
  const Ended again = run(PROGRAM_PATH, {"summarize", csv});
  ASSERT_EQ(exitStatus(again), 0) << again.err;
  EXPECT_NE(tablesOf(summary), "");
  EXPECT_EQ(tablesOf(summary), tablesOf(again.out));
  ::unlink(csv.c_str());
  ::unlink(out.c_str());
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedSummaryTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) {
                           return std::string(info.param == SIGINT    ? "Interrupt"
                                              : info.param == SIGTERM ? "Terminate"
                                                                      : "HangUp");
                         });

TEST(SummarizeProgramTest, AnotherExperimentsRowsAreRefusedAndNothingIsWritten) {
  const std::string first = temporaryPath("first.csv");
  const std::string second = temporaryPath("second.csv");
  const std::string report = temporaryPath("refused.html");
  ASSERT_EQ(exitStatus(run(PROGRAM_PATH, with(SMALL_CITY, {"--batch", "3", "--seed", "1", "--csv",
                                                           first, "--quiet"}))),
            0);
  // The seeds 1 to 3 and 50 to 52: two experiments.
  ASSERT_EQ(exitStatus(run(PROGRAM_PATH, with(SMALL_CITY, {"--batch", "3", "--seed", "50", "--csv",
                                                           second, "--quiet"}))),
            0);
  const Ended refused = run(PROGRAM_PATH, {"summarize", first, second, "--report", report});
  EXPECT_EQ(exitStatus(refused), 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(
      refused.err.rfind("zombie-city: " + second + ":2: seed 50 is not of this experiment", 0), 0u)
      << refused.err;
  EXPECT_EQ(linesOf(refused.err).size(), 1u);
  EXPECT_NE(::access(report.c_str(), F_OK), 0) << "the report was made";
  // The files alone are each one experiment.
  const Ended alone = run(PROGRAM_PATH, {"summarize", second});
  EXPECT_EQ(exitStatus(alone), 0) << alone.err;
  EXPECT_EQ(alone.out.rfind("seed 50 ", 0), 0u) << alone.out;
  // Without files it is a usage error.
  const Ended none = run(PROGRAM_PATH, {"summarize"});
  EXPECT_EQ(exitStatus(none), 2);
  EXPECT_EQ(none.err,
            "zombie-city: summarize needs the CSV files to read\nTry 'zombie-city --help'.\n");
  ::unlink(first.c_str());
  ::unlink(second.c_str());
}

TEST(SummarizeProgramTest, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
  const std::string rows = temporaryPath("input.csv");
  ASSERT_EQ(exitStatus(run(PROGRAM_PATH, with(SMALL_CITY, {"--batch", "3", "--seed", "1", "--csv",
                                                           rows, "--quiet"}))),
            0);
  const std::string before = contentsOf(rows);
  // The input by another name, as either file.
  const std::string dotted = rows.substr(0, rows.rfind('/')) + "/." + rows.substr(rows.rfind('/'));
  for (const char* option : {"--summary", "--report"}) {
    SCOPED_TRACE(option);
    const Ended refused = run(PROGRAM_PATH, {"summarize", rows, option, dotted});
    EXPECT_EQ(exitStatus(refused), 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "zombie-city: " + std::string(option) + " is the same file as the input '" + rows +
                  "': each output needs a file of its own\nTry 'zombie-city --help'.\n");
    EXPECT_EQ(contentsOf(rows), before);
  }
  ::unlink(rows.c_str());
}

TEST(SummaryProgramTest, QuietDropsTheSummary) {
  const Ended quiet =
      run(PROGRAM_PATH, with(SMALL_CITY, {"--batch", "3", "--seed", "1", "--quiet"}));
  EXPECT_EQ(exitStatus(quiet), 0);
  EXPECT_EQ(linesOf(quiet.out).size(), 4u);  // the CSV
  EXPECT_EQ(quiet.err, "");
  const Ended summarized = run(PROGRAM_PATH, with(SMALL_CITY, {"--batch", "3", "--seed", "1"}));
  EXPECT_NE(summarized.err.find("held: "), std::string::npos);
}

// Runs the program on a pseudo-terminal (standard output to /dev/null); what the window shows.
std::string onATerminal(const std::vector<std::string>& arguments) {
  PtySession terminal([&arguments] { return execWithoutStandardOutput(PROGRAM_PATH, arguments); },
                      PtySession::Options());
  const int status = terminal.waitForExit(milliseconds(60000));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  VtScreen screen(100, 50);
  screen.feed(terminal.output());
  return screen.text();
}

TEST(SummaryProgramTest, APlotFollowsTheSummaryOnlyOnATerminal) {
  const std::vector<std::string> sweep =
      with(SMALL_CITY, {"--batch", "20", "--starve", "1:3", "--seed", "3"});
  const std::string shown = onATerminal(sweep);
  EXPECT_NE(shown.find("outcomes by starve:  Z humans died out  H zombies died out  . day limit"),
            std::string::npos)
      << shown;
  for (const char* bar : {"starve 1 |", "starve 2 |", "starve 3 |"}) {
    EXPECT_NE(shown.find(bar), std::string::npos) << shown;
  }
  EXPECT_EQ(onATerminal(with(sweep, {"--quiet"})).find("outcomes"), std::string::npos);
  const Ended piped = run(PROGRAM_PATH, sweep);
  EXPECT_NE(piped.err.find("held: "), std::string::npos);
  EXPECT_EQ(piped.err.find("outcomes by"), std::string::npos) << piped.err;
}

}  // namespace
