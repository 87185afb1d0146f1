#!/usr/bin/env bash
# The report in a real browser: a small sweep of two settings with a trace, its HTML report
# rendered by headless Chromium to a PNG and its DOM read back as the browser parsed it. Fails
# when the page refers to anything outside itself or holds a script, when Chromium reports an
# error for the page, when the PNG is not made, or when a plot lacks its SVG, its axis labels
# or a point per value swept. Skipped (exit 77) where Chromium is not installed.
# Usage: tests/report_browser.sh PROGRAM
set -euo pipefail
program=$1
browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $browser ]]; then
  echo "chromium is not installed (Debian: chromium): the report is not rendered"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$program" --batch 20 --size 12 --humans 40 --zombies 2:6:2 --starve 1,3 --days 200 \
  --seed 11 --csv "$out/runs.csv" --trace "$out/trace.csv" --report "$out/report.html" --quiet

# Self-contained: no script, nothing loaded from elsewhere (the SVG namespace is a name only).
if grep -n -i -E '<script|<link|<img|<iframe|src=|href=|url\((["'"'"']?)[^#]|@import' \
     "$out/report.html"; then
  echo "the report refers to something outside itself" >&2
  exit 1
fi

# As root Chromium runs only without its sandbox; nobody else needs that.
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars
       --user-data-dir="$out/profile" --enable-logging=stderr --v=0)
if [[ $(id -u) -eq 0 ]]; then flags+=(--no-sandbox); fi
url="file://$out/report.html"
timeout 120 "$browser" "${flags[@]}" --window-size=1000,6000 --screenshot="$out/report.png" \
  "$url" > "$out/shot.out" 2> "$out/shot.err" || { cat "$out/shot.err" >&2; exit 1; }
timeout 120 "$browser" "${flags[@]}" --dump-dom "$url" > "$out/dom.html" 2> "$out/dom.err" ||
  { cat "$out/dom.err" >&2; exit 1; }

# The page's own errors, as the browser's log names them (console messages, failed loads);
# the log's other lines are about the machine (no D-Bus, no GPU).
if grep -h -E 'CONSOLE|Uncaught|net::ERR|Failed to load|Not allowed to load' \
     "$out/shot.err" "$out/dom.err"; then
  echo "the browser reported errors for the report" >&2
  exit 1
fi
if [[ ! -s $out/report.png ]] || [[ $(head -c 8 "$out/report.png" | od -An -tx1 | tr -d ' \n') != 89504e470d0a1a0a ]]; then
  echo "no PNG was made of the report" >&2
  exit 1
fi

status=0
# check WHAT COUNT ACTUAL
check() {
  if [[ $2 -ne $3 ]]; then
    echo "$1: $3, not $2" >&2
    status=1
  fi
}
# The part of the DOM from the plot's <svg> to its end.
plot() { sed -n "/<svg[^>]* id=\"$1\"/,/<\\/svg>/p" "$out/dom.html"; }
count() { grep -o -- "$1" | wc -l; }

check "plots" 10 "$(count '<svg class="plot"' < "$out/dom.html")"
# Three outcomes against each value: 3 of zombies, 2 of starve; the days, one point each.
check "points of outcomes-zombies" 9 "$(plot outcomes-zombies | count 'class="point"')"
check "points of outcomes-starve" 6 "$(plot outcomes-starve | count 'class="point"')"
check "points of days-zombies" 3 "$(plot days-zombies | count 'class="point"')"
check "points of days-starve" 2 "$(plot days-starve | count 'class="point"')"
for series in humans_died_out zombies_died_out day_limit; do
  check "the series $series of outcomes-zombies" 3 \
    "$(plot outcomes-zombies | sed -n "/data-series=\"$series\"/,/<\\/g>/p" | count 'class="point"')"
done
check "axis labels of outcomes-zombies" 1 \
  "$(plot outcomes-zombies | count 'class="axis-label"[^>]*>zombies<')"
check "axis labels of outcomes-starve" 1 \
  "$(plot outcomes-starve | count 'class="axis-label"[^>]*>% of the runs (95 % interval)<')"
check "axis labels of days-starve" 1 "$(plot days-starve | count 'class="axis-label"[^>]*>days a run lasted<')"
check "axis labels of trace-0" 1 "$(plot trace-0 | count 'class="axis-label"[^>]*>day<')"
check "bands of trace-5" 2 "$(plot trace-5 | count 'class="band"')"
check "legend entries of outcomes-starve" 3 "$(plot outcomes-starve | sed -n '/class="legend"/,$p' | count '<text')"
check "rows of the tables" 12 "$(count '<tr><td>' < "$out/dom.html")"
if ((status == 0)); then
  echo "the report rendered to a PNG of $(wc -c < "$out/report.png") bytes; 10 plots, every point there"
fi
exit $status
