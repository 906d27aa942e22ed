#!/usr/bin/env bash
# `cmake --install` into a DESTDIR: every installed file is there, and the installed program
# finds its window module in the installed tree. A display that cannot exist makes the window
# fail after the module has loaded, so the message says the window does not open; a module
# that is not found would say so instead.
set -uo pipefail
readonly build="$1" window_built="$2"
destdir="$(mktemp -d)"
trap 'rm -rf "$destdir"' EXIT

if ! DESTDIR="$destdir" cmake --install "$build" --prefix /usr >"$destdir/install.log" 2>&1; then
  cat "$destdir/install.log"
  exit 1
fi

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

expected=(
  usr/bin/morv
  usr/share/applications/morv.desktop
  usr/share/icons/hicolor/scalable/apps/morv.svg
  usr/share/icons/hicolor/48x48/apps/morv.png
  usr/share/man/man1/morv.1
)
[[ $window_built == ON ]] && expected+=(usr/lib/morv/morv_window.so)
for file in "${expected[@]}"; do
  [[ -f $destdir/$file ]] || fail "$file not installed"
done
[[ -x $destdir/usr/bin/morv ]] || fail "usr/bin/morv not executable"
grep -qx 'Terminal=false' "$destdir/usr/share/applications/morv.desktop" ||
  fail "the desktop entry does not say Terminal=false"

# The man page's FILES names every module installed.
files_section="$(sed -n '/^\.SH FILES/,/^\.SH /p' "$destdir/usr/share/man/man1/morv.1")"
for module in "$destdir"/usr/lib/morv/*.so; do
  [[ -e $module ]] || continue
  name="lib/morv/$(basename "$module")"
  [[ $files_section == *"$name"* ]] || fail "the man page's FILES does not name $name"
done

readonly morv="$destdir/usr/bin/morv"
[[ $("$morv" --version </dev/null) == "morv "* ]] || fail "the installed morv does not start"

message="$(env -u WAYLAND_DISPLAY DISPLAY=:morv SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=0 "$morv" --window </dev/null 2>&1)"
code=$?
((code == 69)) || fail "--window without a usable display ended with $code, not 69: $message"
if [[ $window_built == ON ]]; then
  [[ $message == "morv: la finestra non si apre: "* ]] ||
    fail "the installed morv did not reach the window: $message"
else
  [[ $message == *"senza SDL2"* ]] || fail "built without the window, yet: $message"
fi
exit $((failures != 0))
