#!/usr/bin/env bash
# The program exports of its own code exactly what its modules take from it, as the dynamic
# list made from the built modules says: nothing more. The C and C++ runtime's symbols are not
# the program's own: the linker exports those that a shared library linked with the program
# also defines, and a sanitised build exports the sanitizers' interceptors.
# Usage: exports_test.sh PROGRAM DYNAMIC_LIST
set -uo pipefail
readonly program="$1" list="$2"
command -v nm >/dev/null || { echo "nm is not installed"; exit 77; }
own() { grep -E '4morv|^Morv' | sed 's/@.*//' | sort -u; }
exported="$(nm -D --defined-only --format=posix "$program" | cut -d' ' -f1 | own)"
listed="$(sed -n 's/^  \(.*\);$/\1/p' "$list" | own)"
[[ -n $exported ]] || { echo "FAILED: $program exports nothing of its own"; exit 1; }
if [[ $exported != "$listed" ]]; then
  echo "FAILED: what $program exports of its own differs from what its modules take:"
  diff <(echo "$listed") <(echo "$exported") | sed 's/^</  taken, not exported:/; s/^>/  exported, not taken:/'
  exit 1
fi
echo "$program exports $(wc -l <<<"$exported") symbols of its own, all of them taken by a module"
