/*
 * Collects series, levels and axis settings, and turns them into one SVG string on request. The
 * setters and add methods only store; svg() finds the range of the data, fixes the ends of the
 * axes, and from these builds sx and sy, which map data to SVG units. It then writes the frame,
 * ticks, levels, series and legend in that order, and what is written later lies on top. svg()
 * changes nothing, so it can be called again after more has been added.
 */
#include "batch/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

// The plot's frame in SVG units: the axes' box within the whole, the legend right of it.
constexpr double WIDTH = 740;
constexpr double HEIGHT = 340;
constexpr double LEFT = 64;
// The axes' box is 456 units wide and 270 high, which leaves 220 units on its right for the
// legend.
constexpr double RIGHT = 520;
constexpr double TOP = 16;
// The 54 units below the box hold the tick numbers (18 down) and the axis label (40 down).
constexpr double BOTTOM = 286;

// About `count` ticks at round numbers (1, 2 or 5 times a power of ten) over [low, high].
std::vector<double> roundTicks(double low, double high, int count) {
  // Written as a negation so that a NaN bound ends here too, like an empty range, before the
  // logarithm.
  if (!(high > low)) return {low};
  const double raw = (high - low) / count;
  // The power of ten at or below the raw step. For 0 to 52.5 with a count of 5, raw is 10.5 and
  // power 10; the factor 1 gives 10, too small, and 2 gives 20, so the ticks are 0, 20 and 40.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= raw) break;
  }
  std::vector<double> ticks;
  // The tolerance of a billionth of a step keeps a tick at either end that rounding has put just
  // outside the range.
  for (double tick = std::ceil(low / step - 1e-9) * step; tick <= high + step * 1e-9; tick += step) {
    // Repeated adding can miss zero by a hair, and ceil can give a negative zero; both become a
    // plain 0, so the label does not read "-0".
    ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
  }
  return ticks;
}

// Appends the pieces in one go, without the temporaries of a chain of +.
void append(std::string& out, std::initializer_list<std::string_view> pieces) {
  // The views may point into temporaries of the caller, such as the result of at(), which live
  // until the whole call ends; none is kept here.
  for (std::string_view piece : pieces) out += piece;
}

// Coordinates to a tenth of a unit, which keeps the SVG short.
std::string at(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string markerAt(SvgPlot::Marker marker, double x, double y, const std::string& colour) {
  // Begins with the closing quote of the attribute before it, which is why r and height are left
  // open below.
  const std::string stroke = "\" stroke=\"" + colour + "\" fill=\"" + colour + "\"/>";
  switch (marker) {
    case SvgPlot::Marker::None: return std::string();
    case SvgPlot::Marker::Circle:
      return "<circle class=\"point\" cx=\"" + at(x) + "\" cy=\"" + at(y) + "\" r=\"4" + stroke;
    case SvgPlot::Marker::Square:
      // The corner is half the side of 7 up and left, so the square is centred on the point.
      return "<rect class=\"point\" x=\"" + at(x - 3.5) + "\" y=\"" + at(y - 3.5) +
             "\" width=\"7\" height=\"7" + stroke;
    case SvgPlot::Marker::Triangle:
      // Open, so that it differs from the filled square and circle in grey scale too.
      return "<path class=\"point\" d=\"M" + at(x) + ' ' + at(y - 5) + " L" + at(x + 4.5) + ' ' +
             at(y + 3.5) + " L" + at(x - 4.5) + ' ' + at(y + 3.5) + " Z\" stroke=\"" + colour +
             "\" fill=\"white\" stroke-width=\"1.5\"/>";
  }
  // Reached only by a value that is none of the enumerators.
  return std::string();
}

}  // namespace

SvgPlot::SvgPlot(std::string id, std::string xLabel, std::string yLabel)
    : id_(std::move(id)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {}

// Takes the place of the range found from points and levels. Nothing is clipped to the box, so the
// range should cover the data, and high must differ from low because svg() divides by their
// difference.
void SvgPlot::setYRange(double low, double high) {
  yGiven_ = true;
  yLow_ = low;
  yHigh_ = high;
}

void SvgPlot::setXTicks(std::vector<double> ticks) { xTicks_ = std::move(ticks); }

void SvgPlot::add(Series series) { series_.push_back(std::move(series)); }

void SvgPlot::addLevel(double y, std::string name) { levels_.push_back({y, std::move(name)}); }

// The double quote is escaped as well, so the result can stand inside a quoted attribute, as id_
// does in svg().
std::string SvgPlot::escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// Six significant digits without trailing zeros: 0.30000000000000004 reads "0.3", but 1234567
// reads "1.23457e+06".
std::string SvgPlot::number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string SvgPlot::svg() const {
  double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
  bool first = true;
  for (const Series& series : series_) {
    for (const Point& point : series.points) {
      // y is compared along with the range's ends, so a value outside its own range still fits the
      // axis.
      const double low = series.range == Range::None ? point.y : std::min(point.y, point.low);
      const double high = series.range == Range::None ? point.y : std::max(point.y, point.high);
      // The first point sets all four bounds; otherwise their starting zeros would count as data,
      // and x values from 50 to 60 would be squeezed to one side.
      xLow = first ? point.x : std::min(xLow, point.x);
      xHigh = first ? point.x : std::max(xHigh, point.x);
      yLow = first ? low : std::min(yLow, low);
      yHigh = first ? high : std::max(yHigh, high);
      first = false;
    }
  }
  // Levels, and the given x ticks after them, only widen the range; without points they widen it
  // from 0.
  for (const Level& level : levels_) {
    yLow = std::min(yLow, level.y);
    yHigh = std::max(yHigh, level.y);
  }
  for (double tick : xTicks_) {
    xLow = std::min(xLow, tick);
    xHigh = std::max(xHigh, tick);
  }
  if (yGiven_) {
    yLow = yLow_;
    yHigh = yHigh_;
  } else {
    // Zero is on the axis even when the data stay above it, with 5 % of room at the top: data from
    // 3 to 50 give 0 to 52.5. Data that are all 0 give 0 to 1, so that sy has a height to divide
    // by.
    yLow = std::min(0.0, yLow);
    yHigh = yHigh > yLow ? yHigh * 1.05 : yLow + 1;
  }
  // A single x value stands in the middle of the axis.
  if (!(xHigh > xLow)) {
    // It also gives sx a width to divide by: a lone 20 gives 19 to 21.
    xLow -= 1;
    xHigh += 1;
  }
  // Room of 4 % at each side keeps the outer markers and whiskers off the frame.
  const double margin = (xHigh - xLow) * 0.04;
  const double x0 = xLow - margin, x1 = xHigh + margin;
  auto sx = [&](double x) { return LEFT + (x - x0) / (x1 - x0) * (RIGHT - LEFT); };
  // SVG's y grows downwards, hence the subtraction: yLow lands on 286 and yHigh on 16.
  auto sy = [&](double y) { return BOTTOM - (y - yLow) / (yHigh - yLow) * (BOTTOM - TOP); };

  std::string svg = "<svg class=\"plot\" id=\"" + escaped(id_) +
                    "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + at(WIDTH) + ' ' +
                    at(HEIGHT) + "\" width=\"" + at(WIDTH) + "\" height=\"" + at(HEIGHT) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  // Goes in unescaped, being SVG itself. The series' colour, dash and bandFill do so too; ids,
  // names and labels pass through escaped().
  if (!definitions_.empty()) svg += "<defs>" + definitions_ + "</defs>\n";
  svg += "<rect x=\"" + at(LEFT) + "\" y=\"" + at(TOP) + "\" width=\"" + at(RIGHT - LEFT) +
         "\" height=\"" + at(BOTTOM - TOP) + "\" fill=\"none\" stroke=\"#000\"/>\n";
  // Ticks, their numbers and light grid lines.
  const std::vector<double> xTicks =
      xTicks_.empty() ? roundTicks(xLow, xHigh, 6) : xTicks_;
  svg += "<g class=\"x-axis\">\n";
  for (double tick : xTicks) {
    const std::string x = at(sx(tick));
    append(svg, {"<line x1=\"", x, "\" y1=\"", at(BOTTOM), "\" x2=\"", x, "\" y2=\"",
                 at(BOTTOM + 5), "\" stroke=\"#000\"/><text x=\"", x, "\" y=\"", at(BOTTOM + 18),
                 "\" text-anchor=\"middle\">", number(tick), "</text>\n"});
  }
  svg += "<text class=\"axis-label\" x=\"" + at((LEFT + RIGHT) / 2) + "\" y=\"" +
         at(BOTTOM + 40) + "\" text-anchor=\"middle\">" + escaped(xLabel_) + "</text>\n</g>\n";
  svg += "<g class=\"y-axis\">\n";
  for (double tick : roundTicks(yLow, yHigh, 5)) {
    const std::string y = at(sy(tick));
    // The light line crosses the whole box, and the black one then covers its first 5 units as the
    // tick.
    append(svg, {"<line x1=\"", at(LEFT - 5), "\" y1=\"", y, "\" x2=\"", at(RIGHT), "\" y2=\"", y,
                 "\" stroke=\"#ddd\"/><line x1=\"", at(LEFT - 5), "\" y1=\"", y, "\" x2=\"",
                 at(LEFT), "\" y2=\"", y, "\" stroke=\"#000\"/><text x=\"", at(LEFT - 8),
                 "\" y=\"", at(sy(tick) + 4), "\" text-anchor=\"end\">", number(tick),
                 "</text>\n"});
  }
  svg += "<text class=\"axis-label\" transform=\"translate(16 " + at((TOP + BOTTOM) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + escaped(yLabel_) + "</text>\n</g>\n";

  for (const Level& level : levels_) {
    const std::string y = at(sy(level.y));
    append(svg, {"<line class=\"level\" x1=\"", at(LEFT), "\" y1=\"", y, "\" x2=\"", at(RIGHT),
                 "\" y2=\"", y, "\" stroke=\"#000\" stroke-dasharray=\"2 3\"/>\n"});
  }
  for (const Series& series : series_) {
    svg += "<g class=\"series\" data-series=\"" + escaped(series.id) + "\">\n";
    if (series.range == Range::Band && !series.points.empty()) {
      std::string band = "<polygon class=\"band\" points=\"";
      // The outline runs forwards along the high ends and back along the low ones (high 1, high 2,
      // low 2, low 1), so the points must come in order of x or the band crosses itself.
      for (const Point& point : series.points) band += at(sx(point.x)) + ',' + at(sy(point.high)) + ' ';
      for (auto point = series.points.rbegin(); point != series.points.rend(); ++point) {
        band += at(sx(point->x)) + ',' + at(sy(point->low)) + ' ';
      }
      band.pop_back();
      svg += band + "\" fill=\"" + series.bandFill + "\" stroke=\"none\"/>\n";
    }
    // Points are joined in the order given, without sorting. A lone point has no line and shows
    // only by its marker or whiskers.
    if (series.points.size() > 1) {
      svg += "<polyline fill=\"none\" stroke=\"" + series.colour + "\" stroke-width=\"2\"";
      if (!series.dash.empty()) svg += " stroke-dasharray=\"" + series.dash + '"';
      svg += " points=\"";
      for (const Point& point : series.points) svg += at(sx(point.x)) + ',' + at(sy(point.y)) + ' ';
      svg.pop_back();
      svg += "\"/>\n";
    }
    for (const Point& point : series.points) {
      if (series.range == Range::Whiskers) {
        const std::string x = at(sx(point.x));
        // One path of three strokes: the lower cap, 8 units wide, the stem from low to high, and
        // the upper cap.
        svg += "<path class=\"range\" d=\"M" + at(sx(point.x) - 4) + ' ' + at(sy(point.low)) +
               " H" + at(sx(point.x) + 4) + " M" + x + ' ' + at(sy(point.low)) + " V" +
               at(sy(point.high)) + " M" + at(sx(point.x) - 4) + ' ' + at(sy(point.high)) + " H" +
               at(sx(point.x) + 4) + "\" stroke=\"" + series.colour + "\" fill=\"none\"/>\n";
      }
      // Drawn after the line, so the triangle's white fill hides the line beneath it.
      svg += markerAt(series.marker, sx(point.x), sy(point.y), series.colour);
    }
    svg += "\n</g>\n";
  }
  // The legend, right of the axes: a sample of each series' line, band and marker.
  svg += "<g class=\"legend\">\n";
  // Rows are 22 units apart from 26 on, series first and then levels; the fifteenth stands at 334,
  // the last within the height of 340.
  double y = TOP + 10;
  for (const Series& series : series_) {
    const double left = RIGHT + 16;
    if (series.range == Range::Band) {
      svg += "<rect x=\"" + at(left) + "\" y=\"" + at(y - 7) + "\" width=\"28\" height=\"14\" fill=\"" +
             series.bandFill + "\"/>";
    }
    svg += "<line x1=\"" + at(left) + "\" y1=\"" + at(y) + "\" x2=\"" + at(left + 28) +
           "\" y2=\"" + at(y) + "\" stroke=\"" + series.colour + "\" stroke-width=\"2\"";
    if (!series.dash.empty()) svg += " stroke-dasharray=\"" + series.dash + '"';
    svg += "/>";
    if (series.marker != Marker::None) {
      const std::string sample = markerAt(series.marker, left + 14, y, series.colour);
      // The legend's markers are not the data's points.
      svg += sample.substr(0, sample.find(" class=\"point\"")) +
             sample.substr(sample.find(" class=\"point\"") + 14);
    }
    svg += "<text x=\"" + at(left + 36) + "\" y=\"" + at(y + 4) + "\">" + escaped(series.name) +
           "</text>\n";
    y += 22;
  }
  for (const Level& level : levels_) {
    const double left = RIGHT + 16;
    svg += "<line x1=\"" + at(left) + "\" y1=\"" + at(y) + "\" x2=\"" + at(left + 28) +
           "\" y2=\"" + at(y) + "\" stroke=\"#000\" stroke-dasharray=\"2 3\"/><text x=\"" +
           at(left + 36) + "\" y=\"" + at(y + 4) + "\">" + escaped(level.name) + "</text>\n";
    y += 22;
  }
  return svg + "</g>\n</svg>\n";
}
