#!/usr/bin/env bash
# The line of skipped tests that `make test` prints names what a configure without cairo, and
# so without the drawings, leaves out. cairo and toml++ are found through pkg-config, which an
# empty search path hides from a configure of a fresh build folder.
set -uo pipefail
readonly source="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/no-pkg-config"

if ! PKG_CONFIG_LIBDIR="$work/no-pkg-config" cmake -S "$source" -B "$work/build" \
  -DMORV_BENCHMARKS=OFF >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  exit 1
fi
if ! grep -A20 "features have been disabled" "$work/configure.log" | grep -q "^ \* drawings,"; then
  echo "FAILED: cairo could not be hidden from the configure:"
  cat "$work/configure.log"
  exit 1
fi
line="$(cat "$work/build/skipped-tests.txt")"
failures=0
for expected in "the drawing and PDF tests (no cairo" "the search tests (no toml++"; do
  if [[ $line != *"$expected"* ]]; then
    echo "FAILED: the skipped line does not say \"$expected\": $line"
    failures=$((failures + 1))
  fi
done
exit $((failures != 0))
