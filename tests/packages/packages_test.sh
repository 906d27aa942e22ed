#!/usr/bin/env bash
# The package step of `make run` and `make test` with installing forbidden: a package that is
# not installed stops the target with the command that installs it (for root, through sudo, or
# through su where sudo is not installed), a missing test tool only gets a note, and a complete
# machine hears nothing. Exit code 77 is the skip.
set -uo pipefail
readonly script="$1"
command -v dpkg-query >/dev/null || { echo "no dpkg-query"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Readable by the unprivileged user the checks of a user's message run as.
chmod 755 "$work"

# dpkg itself is installed wherever dpkg-query is.
printf '[build]\ndpkg  # always there\n' >"$work/complete.txt"
printf '[build]\ndpkg\n[test-tools]\nmorv-no-such-tool  # a tool only some tests need\n' \
  >"$work/tool-missing.txt"

failures=0
# target (and `make` after it) | list | extra packages | expected exit code (0 or "fail") | expected text ("" = none)
# `run_as` (a command prefix) and `path` say who runs the script and what it finds.
run_as=()
path="$PATH"
check() {
  local target="$1" list="$2" extra="$3" expected_code="$4" expected_text="$5" output code
  output="$("${run_as[@]}" env PATH="$path" MORV_NO_INSTALL=1 MORV_PACKAGE_LIST="$list" \
    MORV_EXTRA_PACKAGES="$extra" "$script" $target 2>&1 </dev/null)"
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
check run "$work/complete.txt" morv-no-such-package fail "--no-install-recommends morv-no-such-package"
check test "$work/complete.txt" morv-no-such-package fail "--no-install-recommends morv-no-such-package"
check run "$work/tool-missing.txt" "" 0 ""
# With make asked for too, the target's packages and make are named in one command, the very
# one root runs: the lists refreshed, no recommended packages.
check "test make" "$work/tool-missing.txt" morv-no-such-package fail \
  "apt-get update -q && apt-get install -y -q --no-install-recommends morv-no-such-package morv-no-such-tool"
check test "$work/tool-missing.txt" "" 0 "Not installed (MORV_NO_INSTALL=1): morv-no-such-tool"
check make "$work/complete.txt" morv-no-such-package fail "--no-install-recommends morv-no-such-package"

# The command the message names depends on who reads it. The script runs with a PATH of its
# own, where sudo is there or not: a sudo that refuses, as one asking for a password does.
mkdir "$work/bin" "$work/bin-sudo"
for tool in bash dpkg-query awk dirname; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
  ln -s "$(command -v "$tool")" "$work/bin-sudo/$tool"
done
printf '#!/bin/sh
exit 1
' >"$work/bin-sudo/sudo"
chmod 755 "$work/bin-sudo/sudo"
for_root="Install them with: apt-get update -q && apt-get install -y -q --no-install-recommends morv-no-such-package"
if ((EUID == 0)); then
  path="$work/bin"
  check run "$work/complete.txt" morv-no-such-package fail "$for_root"
  # A user's messages are checked as the user nobody, where root may become one.
  if command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups \
    -- test -r "$script"; then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  fi
fi
if ((EUID != 0 || ${#run_as[@]} > 0)); then
  path="$work/bin"
  check run "$work/complete.txt" morv-no-such-package fail \
    'Install them with: su -c "apt-get update -q && apt-get install -y -q --no-install-recommends morv-no-such-package"'
  path="$work/bin-sudo"
  check run "$work/complete.txt" morv-no-such-package fail \
    'Install them with: sudo sh -c "apt-get update -q && apt-get install -y -q --no-install-recommends morv-no-such-package"'
fi
exit $((failures != 0))
