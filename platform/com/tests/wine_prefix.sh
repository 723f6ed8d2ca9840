#!/bin/sh
# Creates a fresh Wine prefix for one test run, headless and without the
# optional runtime installers.
set -eu
prefix="$1"
# A server still running on the old prefix would serve the new one.
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
rm -rf "$prefix"
WINEPREFIX="$prefix" wineboot --init
WINEPREFIX="$prefix" wineserver --wait
