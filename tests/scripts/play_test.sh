#!/usr/bin/env bash
# scripts/play, with stand-ins for the set-up check, the build and qeli: a missing package is named
# with the command that installs it; the first build says it takes a while and shows the build's
# output; a build that is up to date runs the game without a word.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$source_dir/scripts/play" "$work/scripts/play"
fail() { echo "play_test: $*" >&2; exit 1; }

cat >"$work/scripts/setup" <<'STUB'
#!/usr/bin/env bash
[[ -f missing ]] && { echo "missing Debian packages: libsdl2-dev" >&2; exit 1; }
exit 0
STUB
# Says what ninja says: the steps of a first build, or that there is nothing to do.
cat >"$work/scripts/build" <<'STUB'
#!/usr/bin/env bash
echo "ninja: Entering directory \`build/play'"
echo "[0/2] Re-checking globbed directories..."
if [[ -f build/play/build.ninja ]]; then
  echo "ninja: no work to do."
  exit 0
fi
mkdir -p build/play/src
: >build/play/build.ninja
printf '#!/bin/sh\necho "played $*"\n' >build/play/src/qeli
chmod +x build/play/src/qeli
echo "[1/1] Linking qeli"
STUB
chmod +x "$work/scripts/"*

touch "$work/missing"
if "$work/scripts/play" >"$work/out" 2>"$work/err"; then fail "ran with a package missing"; fi
grep -q 'libsdl2-dev' "$work/err" || fail "the missing package is not named: $(cat "$work/err")"
grep -q 'scripts/setup' "$work/err" || fail "the command that installs it is not named"
[[ ! -e "$work/build" ]] || fail "built with a package missing"
rm "$work/missing"

"$work/scripts/play" GAME --headless >"$work/out" 2>"$work/err"
grep -q 'first build takes a few minutes' "$work/err" || fail "the first build says nothing: $(cat "$work/err")"
grep -q '\[1/1\] Linking qeli' "$work/err" || fail "the build's progress is not shown"
[[ $(cat "$work/out") == "played GAME --headless" ]] || fail "the game did not run: $(cat "$work/out")"

"$work/scripts/play" GAME >"$work/out" 2>"$work/err"
[[ ! -s "$work/err" ]] || fail "an up-to-date build talked: $(cat "$work/err")"
[[ $(cat "$work/out") == "played GAME" ]] || fail "the game did not run the second time"

rm "$work/build/play/build.ninja"
sed -i 's/echo "\[1\/1\] Linking qeli"/echo "src\/main.cpp: error: broken" >\&2; exit 1/' "$work/scripts/build"
if "$work/scripts/play" GAME >"$work/out" 2>"$work/err"; then fail "played after a failed build"; fi
grep -q 'error: broken' "$work/err" || fail "the build's error is not shown"
