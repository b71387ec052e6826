#!/usr/bin/env bash
# The program never crashes: bad command lines and scripts give one line and status 2; a corrupt or
# unreadable star file, a documents folder that cannot be written and missing assets leave a normal run.
set -uo pipefail
carwash=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_status STATUS STDERR_PATTERN ARGS...: exit status, one stderr line matching the pattern.
expect_status() {
  local want=$1 pattern=$2
  shift 2
  timeout 60 "$carwash" "$@" >"$out/stdout" 2>"$out/stderr"
  local got=$?
  [ "$got" -eq "$want" ] || fail "carwash $* exited $got, wanted $want"
  if [ -n "$pattern" ]; then
    [ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "carwash $*: stderr is not one line: $(cat "$out/stderr")"
    grep -q -- "$pattern" "$out/stderr" || fail "carwash $*: stderr '$(cat "$out/stderr")' lacks '$pattern'"
  fi
}

printf '0 quit\n' >"$out/quit.txt"
expect_status 0 "" --help
expect_status 0 "" --version
expect_status 2 "--bogus" --bogus
expect_status 2 "--window" --window 12
expect_status 2 "--headless" --headless
expect_status 2 "--seed" --headless --script "$out/quit.txt" --seed many
expect_status 2 "nowhere.txt" --headless --script "$out/nowhere.txt"
# Devices, folders and FIFOs are no scripts: one line and status 2 at once, never a read without end.
mkfifo "$out/fifo"
for notfile in /dev/zero /dev/urandom "$out" "$out/fifo"; do
  expect_status 2 "$notfile" --headless --script "$notfile"
done
printf '0 tap 10 10\n# fine\n\n500 wiggle 3\n900 quit\n' >"$out/bad.txt"
expect_status 2 "line 4" --headless --script "$out/bad.txt"
printf '0 tap 10\n' >"$out/bad2.txt"
expect_status 2 "line 1" --headless --script "$out/bad2.txt"

# A run that reaches the menu and dumps: status 0, a dump with the expected total.
run_ok() {  # run_ok NAME EXPECTED_TOTAL ARGS...
  local name=$1 total=$2
  shift 2
  printf '6500 dump %s\n6600 quit\n' "$out/$name.json" >"$out/$name.txt"
  "$carwash" --headless --script "$out/$name.txt" --seed 2 "$@" >"$out/$name.log" 2>&1
  local got=$?
  [ "$got" -eq 0 ] || { fail "$name exited $got: $(tail -3 "$out/$name.log")"; return; }
  python3 - "$out/$name.json" "$total" <<'PY' || fail "$name dump"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["state"]["starcounter"] == int(sys.argv[2]), d["state"]
assert d["scene"] == "mainmenu", d["scene"]
PY
}

for bad in "" "lots of stars" "-4" "12abc"; do
  mkdir -p "$out/corrupt"
  printf '%s\n' "$bad" >"$out/corrupt/starcountVelmo.txt"
  run_ok corrupt 0 --data-dir "$out/corrupt"
  [ "$(grep -c 'Star file' "$out/corrupt.log")" -ge 1 ] || fail "corrupt star file '$bad' gave no console line"
  rm -rf "$out/corrupt"
done

# The star file is a folder: it cannot be read as a number nor replaced.
mkdir -p "$out/dirstar/starcountVelmo.txt"
run_ok dirstar 0 --data-dir "$out/dirstar"

# The documents folder cannot be made (a file stands where it should be).
printf 'x' >"$out/blocker"
run_ok readonly 0 --data-dir "$out/blocker/docs"
[ "$(grep -c 'Documents' "$out/readonly.log")" -eq 1 ] || fail "unwritable folder: not one console line"

# No built-in assets at all (the program copied away from its build tree), or an --assets folder that is not
# there: one line naming where it looked, status 2, no window.
mkdir -p "$out/bare/bin"
cp "$carwash" "$out/bare/bin/carwash"
saved=$carwash
carwash=$out/bare/bin/carwash
expect_status 2 "$out/bare/share/carwash, $out/bare/bin/assets" --headless --script "$out/quit.txt"
carwash=$saved
expect_status 2 "asset folder $out/none" --assets "$out/none" --headless --script "$out/quit.txt"

# The back key with nothing to go back to is the platform's: the program quits with status 0.
printf '6500 key back\n20000 dump %s\n' "$out/never.json" >"$out/back.txt"
"$carwash" --headless --script "$out/back.txt" --data-dir "$out/back-data" >"$out/back.log" 2>&1 ||
  fail "back key: exited $?"
[ ! -e "$out/never.json" ] || fail "back key did not quit"

[ "$failures" -eq 0 ] || exit 1
echo "robustness: ok"
