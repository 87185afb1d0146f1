# Sourced by the wine scripts here, with build_dir set: wine quiet, with a prefix kept inside
# the build folder; no .NET or HTML installers, no desktop menus, and no crash dialog (a crash
# must fail, not print a backtrace and exit 0).
export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
mkdir -p "$WINEPREFIX"
