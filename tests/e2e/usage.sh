#!/usr/bin/env bash
# Bad usage ends the host with exit code 2 and a message that says what is
# wrong; a bad script line is named by its file and line, and nothing runs.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"

# fails RC NEEDLE ARGS...: the run exits with RC and stderr holds NEEDLE.
fails() {
  local rc="$1" needle="$2"; shift 2
  set +e; "$TERVANIC" --windir "$work" "$@" >"$work/out" 2>"$work/err"; local got=$?; set -e
  if [ "$got" != "$rc" ]; then echo "expected exit $rc, got $got: $*"; cat "$work/err"; exit 1; fi
  if ! grep -qF -- "$needle" "$work/err"; then echo "expected '$needle' in:"; cat "$work/err"; exit 1; fi
  if [ -s "$work/out" ]; then echo "nothing may reach standard output: $*"; cat "$work/out"; exit 1; fi
}

fails 2 "tervanic: unknown option --bogus" --bogus
fails 2 "usage: tervanic" --bogus
fails 2 "--script needs a file" --script
fails 2 "one board file only: a.pcb and b.pcb" a.pcb b.pcb
fails 2 "tervanic: $work/missing.pcb: cannot be read: No such file or directory" "$work/missing.pcb"
fails 2 "--run needs \"CMD[|PARAMS]\"" --run
fails 2 "cannot read the script $work/none.tvs" --script "$work/none.tvs"

# --help prints the usage on standard output and runs nothing.
"$TERVANIC" --help >"$work/out" 2>"$work/err"
grep -qF "usage: tervanic [options] [BOARD]" "$work/out"
for option in --windir --run --script --save --snapshot --trace --help; do
  grep -qE "^  $option( |\$)" "$work/out" || { echo "the usage lacks $option"; cat "$work/out"; exit 1; }
done
[ ! -s "$work/err" ] || { echo "--help wrote to standard error:"; cat "$work/err"; exit 1; }

# A command that the add-in does not know stops nothing: the actions after
# it and --save are carried out, then the run ends with exit code 2.
cp "$TV_SOURCE_DIR/examples/minimal.board" "$work/minimal.board"
set +e
"$TERVANIC" --windir "$work" --run No_Such --run Never_Heard_Of --run ZoomAll --save "$work/saved.board" \
  "$work/minimal.board" >"$work/out" 2>"$work/err"
rc=$?; set -e
[ "$rc" = 2 ] || { echo "expected exit 2, got $rc"; cat "$work/err"; exit 1; }
grep -qxF "tervanic: exit code 2: the add-in does not know the commands No_Such, Never_Heard_Of" "$work/err"
[ -s "$work/saved.board" ] || { echo "--save was skipped"; exit 1; }

printf '# a placement\nrun Auto_Place\n\nmouse down 10\nrun ZoomAll\n' >"$work/bad.tvs"
fails 2 "tervanic: $work/bad.tvs:4: mouse: expected the position X Y" --script "$work/bad.tvs"
grep -q "usage:" "$work/err" && { echo "a script error needs no usage text"; exit 1; }
# the add-in was never loaded: a bad script stops before anything runs
grep -q "^Module " "$work/err" && { echo "the add-in was loaded"; exit 1; }
exit 0
