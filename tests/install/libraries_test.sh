#!/usr/bin/env bash
# The program links neither SDL2 nor cairo, and a batch run loads neither: only the window's
# module brings SDL2, when the window opens (which is checked too, so that the check of the
# batch run would see a library that was loaded).
set -uo pipefail
readonly morv="$1" window_built="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

needed="$(readelf -d "$morv" | grep NEEDED)"
[[ $needed == *libc.so* ]] || fail "readelf shows no libraries of $morv: $needed"
if grep -Eiq 'sdl|cairo' <<<"$needed"; then fail "morv links SDL2 or cairo: $needed"; fi

# The circular worked example, to its end.
printf '%s\n' prova.arc "Pendio di prova" 0.07 1 10 5 18000 30 10000 2 3 12 5 -1 n \
  >"$work/answers.txt"
(cd "$work" && LD_DEBUG=libs "$morv" --batch <answers.txt >screen.txt 2>loaded.txt)
code=$?
((code == 0)) || fail "the batch run ended with $code"
grep -q 'calling init' "$work/loaded.txt" || fail "LD_DEBUG showed nothing of the batch run"
if grep -Eiq 'libsdl|libcairo' "$work/loaded.txt"; then
  fail "the batch run loaded: $(grep -Ei 'libsdl|libcairo' "$work/loaded.txt" | head -3)"
fi

if [[ $window_built == ON ]]; then
  env -u WAYLAND_DISPLAY DISPLAY=:morv SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 LD_DEBUG=libs "$morv" --window </dev/null 2>"$work/window.txt"
  grep -q 'calling init: .*libSDL2' "$work/window.txt" ||
    fail "opening the window did not load SDL2"
fi
exit $((failures != 0))
