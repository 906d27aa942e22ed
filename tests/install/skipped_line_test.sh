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

# Tests that skip themselves while running (the root-only ones for an ordinary user) are named
# on the line too, even when the configure skipped nothing.
mkdir "$work/ran"
: >"$work/ran/skipped-tests.txt"
cat >"$work/ran/results.xml" <<'XML'
<testsuite name="Linux-c++" tests="3" failures="0" disabled="0" skipped="2">
	<testcase name="OutputFileTest.DevicesAndFifosAreWrittenThroughAndNeverReplaced" classname="x" time="0.01" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
	</testcase>
	<testcase name="ReportFileTest.FullDiskStopsAtTheClose" classname="x" time="0.01" status="run">
	</testcase>
	<testcase name="packages_step" classname="packages_step" time="0.01" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
	</testcase>
</testsuite>
XML
ran="$("$source/tools/skipped_line.sh" "$work/ran" "$work/ran/results.xml")"
expected="Skipped while running (2; each test's output says why): OutputFileTest.DevicesAndFifosAreWrittenThroughAndNeverReplaced, packages_step"
if [[ $ran != "$expected" ]]; then
  echo "FAILED: the line of the tests skipped while running is: $ran"
  failures=$((failures + 1))
fi
exit $((failures != 0))
