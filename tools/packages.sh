#!/usr/bin/env bash
# Makes sure the Debian packages a make target needs are installed, before it starts:
#
#   tools/packages.sh run    the build and the program's libraries (make run)
#   tools/packages.sh test   those and the tests with their tools (make test)
#   tools/packages.sh make   make alone
#   tools/packages.sh web    the build tools and emscripten (make web)
#
# A second word `make` adds make to the target's packages: script/run and script/test, on a
# machine without make, install it with everything else at once, in one command.
#
# The packages are listed once, in debian-packages.txt. The check is one dpkg-query, offline,
# and says nothing when every package is there. Missing packages are installed with apt-get,
# as root or through `sudo -n`; where neither works the script stops with the command to run
# (through su where sudo is not installed): the very command this script runs as root.
#
#   MORV_NO_INSTALL=1          never install: `run` stops when something is missing, `test`
#                              stops only without the build or the test programs, and
#                              otherwise names what it goes on without
#   MORV_EXTRA_PACKAGES="a b"  packages needed on top of the list (for checking this script)
#   MORV_PACKAGE_LIST=FILE     another list in place of debian-packages.txt
set -euo pipefail

readonly root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly list="${MORV_PACKAGE_LIST:-$root/debian-packages.txt}"

# The groups a target cannot do without, and those it can skip when they may not be installed;
# a target may need single packages besides.
required_packages=""
case "${1:-}" in
  run) required_groups="build program window drawings" optional_groups="" ;;
  test) required_groups="build program tests" optional_groups="window drawings test-tools web" ;;
  make) required_groups="" optional_groups="" required_packages="make" ;;
  # The page needs only the compiler of its group; the browser and its driver are for the
  # tests.
  web) required_groups="build" optional_groups="" required_packages="emscripten" ;;
  *)
    echo "usage: $0 run|test|make|web [make]" >&2
    exit 64
    ;;
esac
case "${2:-}" in
  "") ;;
  make) required_packages="$required_packages make" ;;
  *)
    echo "usage: $0 run|test|make|web [make]" >&2
    exit 64
    ;;
esac

# The packages of the named groups, one a line.
packages_of() {
  local wanted=" $* " group="" line
  while IFS= read -r line || [[ -n $line ]]; do
    line="${line%%#*}"
    if [[ $line =~ ^[[:space:]]*\[([^]]+)\] ]]; then
      group="${BASH_REMATCH[1]}"
    elif [[ $wanted == *" $group "* ]]; then
      for package in $line; do echo "$package"; done
    fi
  done <"$list"
}

# Of the given packages, those dpkg does not know as installed, on one line.
missing_of() {
  (($# == 0)) && return 0
  local installed
  # Packages dpkg has never heard of are left out of its answer, and so count as missing.
  installed=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$@" 2>/dev/null |
    awk '$1 ~ /^.i/ { sub(/:.*/, "", $2); printf "%s ", $2 }') "
  local missing=() package
  for package in "$@"; do
    [[ $installed == *" $package "* ]] || missing+=("$package")
  done
  echo "${missing[*]:-}"
}

# What root runs, the same words whoever reads the message: the package lists refreshed, and
# only what is needed, without the recommended packages.
apt_command() {
  echo "apt-get update -q && apt-get install -y -q --no-install-recommends $*"
}

install_command() {
  if ((EUID == 0)); then
    apt_command "$@"
  elif command -v sudo >/dev/null; then
    echo "sudo sh -c \"$(apt_command "$@")\""
  else
    echo "su -c \"$(apt_command "$@")\""
  fi
}

stop_missing() {
  echo "Missing Debian packages: $*" >&2
  echo "Install them with: $(install_command "$@")" >&2
  exit 1
}

# How to run apt-get as root: directly, or through sudo when it asks for no password.
root_prefix() {
  if ((EUID == 0)); then
    echo ""
  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    echo "sudo -n"
  else
    return 1
  fi
}

install_packages() {
  local prefix
  prefix="$(root_prefix)" || return 1
  echo "Installing the missing Debian packages: $*"
  export DEBIAN_FRONTEND=noninteractive
  $prefix sh -c "$(apt_command "$@")" </dev/null
}

if ! command -v dpkg-query >/dev/null; then
  echo "No dpkg-query: the Debian packages of $list are not checked" >&2
  exit 0
fi

mapfile -t required < <(packages_of $required_groups)
mapfile -t optional < <(packages_of $optional_groups)
read -r -a extra <<<"$required_packages ${MORV_EXTRA_PACKAGES:-}"
required+=("${extra[@]}")
read -r -a missing_required <<<"$(missing_of "${required[@]}")"
read -r -a missing_optional <<<"$(missing_of "${optional[@]}")"
missing=("${missing_required[@]}" "${missing_optional[@]}")
((${#missing[@]} == 0)) && exit 0

if [[ ${MORV_NO_INSTALL:-0} != 0 ]]; then
  ((${#missing_required[@]} == 0)) || stop_missing "${missing[@]}"
  echo "Not installed (MORV_NO_INSTALL=$MORV_NO_INSTALL): ${missing_optional[*]};" \
    "what needs them is skipped" >&2
  exit 0
fi
install_packages "${missing[@]}" || stop_missing "${missing[@]}"
