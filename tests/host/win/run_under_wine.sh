#!/bin/sh
# Runs a cross-built Windows test under wine, in a wine prefix of its own, with the command-line
# arguments the test expects to find. Usage: run_under_wine.sh TEST.exe PREFIX
set -eu
exe=$1
export WINEPREFIX="$2"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
# The first start sets the prefix up (several seconds); later starts are quick.
exec wine "$exe" "first arg" "ünï" ""
