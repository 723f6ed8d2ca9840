#!/bin/sh
# Creates a fresh Wine prefix for one test run, headless and without the
# optional runtime installers.
set -eu
prefix="$1"
rm -rf "$prefix"
WINEPREFIX="$prefix" wineboot --init
WINEPREFIX="$prefix" wineserver --wait
