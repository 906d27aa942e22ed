#!/usr/bin/env bash
# The line `make test` prints last: what the configure left out (skipped-tests.txt, written by
# cmake/MorvSkipped.cmake) and the tests that ctest ran but that skipped themselves on this
# machine (the root-only ones for an ordinary user, those missing a tool), read from ctest's
# JUnit file, so that nothing is skipped without its name being said.
#
#   tools/skipped_line.sh BUILD_DIR JUNIT_FILE
set -uo pipefail
readonly build="$1" junit="$2"
[[ -f $build/skipped-tests.txt ]] && cat "$build/skipped-tests.txt"
[[ -f $junit ]] || exit 0
mapfile -t skipped < <(grep -o '<testcase name="[^"]*"[^>]*status="notrun"' "$junit" |
  sed 's/<testcase name="\([^"]*\)".*/\1/')
((${#skipped[@]} == 0)) && exit 0
joined="$(printf '%s, ' "${skipped[@]}")"
echo "Skipped while running (${#skipped[@]}; each test's output says why): ${joined%, }"
