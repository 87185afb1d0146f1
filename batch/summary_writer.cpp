/*
 * Holds up to two outputs, the CSV and the HTML report, from the start of an experiment to its
 * end. A null pointer stands for a file that was not asked for, and the methods that work on the
 * files skip it. open() comes first; then writeFiles() or abandon() ends the work.
 */
#include "batch/summary_writer.h"

#include "batch/report_html.h"
#include "batch/summary_table.h"
#include "batch/text_plot.h"

bool SummaryWriter::open(const std::string& summaryPath, const std::string& reportPath,
                         std::string& why) {
  if (!summaryPath.empty()) {
    summary_ = RowOutput::open(summaryPath, why);
    if (!summary_) return false;
  }
  if (!reportPath.empty()) {
    report_ = RowOutput::open(reportPath, why);
    if (!report_) {
      abandon();  // the summary's file, made just now, goes again
      return false;
    }
  }
  return true;
}

std::string SummaryWriter::text(const ExperimentSummary& summary, bool plot) {
  std::string text = SummaryTable::text(summary);
  if (plot) text += TextPlot::of(summary);
  return text;
}

// The pointers are borrowed: this writer keeps the ownership, so they must not outlive it.
std::vector<std::pair<RowOutput*, std::string>> SummaryWriter::files() const {
  std::vector<std::pair<RowOutput*, std::string>> files;
  if (summary_ != nullptr) files.emplace_back(summary_.get(), "--summary");
  if (report_ != nullptr) files.emplace_back(report_.get(), "--report");
  return files;
}

std::string SummaryWriter::optionOfFileAt(const std::string& path) const {
  for (const auto& [file, option] : files()) {
    if (file->file().isFileAt(path)) return option;
  }
  return std::string();
}

// Leaves summary_ and report_ set, so files() still lists them afterwards.
void SummaryWriter::abandon() {
  for (const auto& file : files()) file.first->abandon();
}

std::string SummaryWriter::writeFiles(const ExperimentSummary& summary) {
  std::string failure;
  if (summary_ != nullptr) {
    summary_->add(SummaryTable::csv(summary));
    if (!summary_->close()) failure = summary_->failure();
  }
  if (report_ != nullptr) {
    report_->add(ReportHtml::of(summary));
    // close() stands before the test of failure, so the report is closed even when the CSV has
    // failed; the CSV's reason is then the one returned.
    if (!report_->close() && failure.empty()) failure = report_->failure();
  }
  return failure;
}
