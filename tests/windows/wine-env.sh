# Sourced by the wine scripts here, with build_dir set: wine quiet, with a prefix kept inside
# the build folder; no .NET or HTML installers, no desktop menus, and no crash dialog (a crash
# must fail, not print a backtrace and exit 0).
export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
mkdir -p "$WINEPREFIX"

# The one program, and the options of the runs the scripts watch. Seed 14 is replayable and its
# first runs each last all 1000 days, so a short run always reaches its last day and a run at the
# real pace always lasts long enough to pause and end by hand.
program="$build_dir/zombie-city.exe"
short_run="--delay 1 --days 25 --seed 14"
full_run="--seed 14"
