// One plot as inline SVG: numeric axes with ticks and labels, a legend, and series drawn as
// lines with markers, with whiskers for a range at each point, or as a line over a band. Each
// series has a colour, a dash pattern and a marker of its own, so it reads in grey scale too.
// Markers carry the class "point" and each series is a group with a data-series name, so a
// reader (or a test) can count them. Builds text; owns nothing outside itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

class SvgPlot {
 public:
  enum class Marker { None, Circle, Square, Triangle };
  enum class Range { None, Whiskers, Band };

  struct Point {
    double x;
    double y;
    double low = 0;  // the range at x, when the series has one
    double high = 0;
  };
  struct Series {
    std::string id;    // data-series, for readers of the SVG
    std::string name;  // in the legend
    std::string colour;
    std::string dash;  // stroke-dasharray; empty for a solid line
    Marker marker = Marker::Circle;
    Range range = Range::None;
    std::string bandFill;  // a fill for Range::Band: a colour or url(#pattern)
    std::vector<Point> points;
  };

  SvgPlot(std::string id, std::string xLabel, std::string yLabel);

  // The y axis from low to high (otherwise from the data); x ticks at these values (otherwise
  // chosen from the data's range).
  void setYRange(double low, double high);
  void setXTicks(std::vector<double> ticks);
  void add(Series series);
  // A dashed horizontal line at y, named in the legend.
  void addLevel(double y, std::string name);
  // SVG definitions (a pattern a band's fill names), written first; their ids unique within
  // the page.
  void setDefinitions(std::string definitions) { definitions_ = std::move(definitions); }

  std::string svg() const;

  // Text with &, < and > escaped, for SVG and HTML alike.
  static std::string escaped(const std::string& text);
  // A number as short as it reads: "5", "2.5", "0.125".
  static std::string number(double value);

 private:
  struct Level {
    double y;
    std::string name;
  };
  std::string id_;
  std::string xLabel_;
  std::string yLabel_;
  bool yGiven_ = false;
  double yLow_ = 0;
  double yHigh_ = 1;
  std::vector<double> xTicks_;
  std::vector<Series> series_;
  std::vector<Level> levels_;
  std::string definitions_;
};
