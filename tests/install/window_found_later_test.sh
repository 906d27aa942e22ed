#!/usr/bin/env bash
# A first configure on a machine without SDL2 leaves the window out; once SDL2 is there, the
# next configure of the same build folder builds it. SDL2 is hidden from the first configure
# by ignoring the folder of its CMake files (under /lib and /usr/lib, which are one folder on
# a merged /usr).
set -uo pipefail
readonly source="$1" sdl2_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
hidden="$sdl2_dir;${sdl2_dir#/usr};/usr${sdl2_dir#/usr}"
options=(-DMORV_TESTS=OFF -DMORV_BENCHMARKS=OFF)

first="$(cmake -S "$source" -B "$work" "${options[@]}" "-DCMAKE_IGNORE_PATH=$hidden" 2>&1)"
if [[ $first != *"The window is left out: SDL2 not found"* ]]; then
  echo "FAILED: SDL2 could not be hidden from the first configure:"
  echo "$first"
  exit 1
fi
second="$(cmake -S "$source" -B "$work" -UCMAKE_IGNORE_PATH 2>&1)"
if [[ $second != *"The window is built"* ]]; then
  echo "FAILED: the second configure did not find SDL2:"
  echo "$second"
  exit 1
fi
