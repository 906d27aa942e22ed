#!/usr/bin/env bash
# script/run and script/test, the README's two commands: they run make's target with the
# arguments given, and where make is missing they first go through the package step for it,
# which with installing forbidden stops them, naming the command that installs it.
set -uo pipefail
readonly source="$1"
command -v dpkg-query >/dev/null || { echo "no dpkg-query"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A make that only says how it was called, and a PATH without any make.
mkdir "$work/fake-make" "$work/no-make"
printf '#!/bin/sh\necho "make $*"\n' >"$work/fake-make/make"
chmod 755 "$work/fake-make/make"
for tool in bash dpkg-query awk dirname; do ln -s "$(command -v "$tool")" "$work/no-make/$tool"; done

for target in run test; do
  output="$(PATH="$work/fake-make:$PATH" "$source/script/$target" JOBS=3 "A=b c" 2>&1 </dev/null)"
  [[ $output == "make $target JOBS=3 A=b c" ]] || fail "script/$target ran: $output"

  output="$(PATH="$work/no-make" MORV_NO_INSTALL=1 MORV_EXTRA_PACKAGES=morv-no-such-package \
    "$source/script/$target" 2>&1 </dev/null)"
  code=$?
  ((code != 0)) || fail "script/$target without make ended with 0: $output"
  [[ $output == *"Missing Debian packages: morv-no-such-package"* ]] ||
    fail "script/$target without make did not go through the package step: $output"
  # One command for make and all the rest, never one for make and then another.
  (($(grep -c "Install them with" <<<"$output") == 1)) ||
    fail "script/$target without make named more than one command: $output"
done
exit $((failures != 0))
