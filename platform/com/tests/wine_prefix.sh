#!/bin/sh
# Creates a fresh Wine prefix for one test run, headless and without the
# optional runtime installers, and keeps its wineserver running so that the
# following Wine starts are quick. The server stops by itself a minute after
# its last client; the cleanup test stops it at once.
set -eu
prefix="$1"
rm -rf "$prefix"
WINEPREFIX="$prefix" wineboot --init
WINEPREFIX="$prefix" wineserver --wait
WINEPREFIX="$prefix" wineserver --persistent=60
