#!/usr/bin/env bash
# The package step of `make run` and `make test` with installing forbidden: a package that is
# not installed stops the target with the command that installs it, a missing test tool only
# gets a note, and a complete machine hears nothing. Exit code 77 is the skip.
set -uo pipefail
readonly script="$1"
command -v dpkg-query >/dev/null || { echo "no dpkg-query"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# dpkg itself is installed wherever dpkg-query is.
printf '[build]\ndpkg  # always there\n' >"$work/complete.txt"
printf '[build]\ndpkg\n[test-tools]\nmorv-no-such-tool  # a tool only some tests need\n' \
  >"$work/tool-missing.txt"

failures=0
# target | list | extra packages | expected exit code (0 or "fail") | expected text ("" = none)
check() {
  local target="$1" list="$2" extra="$3" expected_code="$4" expected_text="$5" output code
  output="$(MORV_NO_INSTALL=1 MORV_PACKAGE_LIST="$list" MORV_EXTRA_PACKAGES="$extra" \
    "$script" "$target" 2>&1 </dev/null)"
  code=$?
  local ok=1
  if [[ $expected_code == fail ]]; then ((code != 0)) || ok=0; else ((code == expected_code)) || ok=0; fi
  if [[ -z $expected_text ]]; then
    [[ -z $output ]] || ok=0
  else
    [[ $output == *"$expected_text"* ]] || ok=0
  fi
  if ((!ok)); then
    echo "FAILED: $target, list $(basename "$list"), extra '$extra': exit $code, output:"
    echo "$output"
    failures=$((failures + 1))
  fi
}

check run "$work/complete.txt" "" 0 ""
check test "$work/complete.txt" "" 0 ""
check run "$work/complete.txt" morv-no-such-package fail \
  "Missing Debian packages: morv-no-such-package"
check run "$work/complete.txt" morv-no-such-package fail "apt-get install morv-no-such-package"
check test "$work/complete.txt" morv-no-such-package fail "apt-get install morv-no-such-package"
check run "$work/tool-missing.txt" "" 0 ""
check test "$work/tool-missing.txt" "" 0 "Not installed (MORV_NO_INSTALL=1): morv-no-such-tool"
exit $((failures != 0))
