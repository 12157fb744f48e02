#!/usr/bin/env bash
# The host loads the board given on its command line into its PCB editor and
# writes it back with --save; a board that cannot be read ends the run with
# exit code 2 and the editor's message.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
# Copies: the add-in keeps its rule file beside the board.
mkdir -p "$work/src"; cp "$TV_SOURCE_DIR"/examples/*.board "$work/src/"
examples="$work/src"

# A board in the written form comes back byte for byte.
"$TERVANIC" --windir "$work" "$examples/all-records.board" --save "$work/all.board" >"$work/out" 2>"$work/err"
cmp "$examples/all-records.board" "$work/all.board"

# The demo comes back without its comments, and again unchanged.
"$TERVANIC" --windir "$work" --save "$work/demo1.board" "$examples/demo.board" >/dev/null 2>&1
grep -v '^#' "$examples/demo.board" | cmp - "$work/demo1.board"
"$TERVANIC" --windir "$work" --save "$work/demo2.board" "$work/demo1.board" >/dev/null 2>&1
cmp "$work/demo1.board" "$work/demo2.board"

# A bad line: exit code 2, the file, the line and what was expected.
printf 'board\nnet GND\nnet VCC colour 5\n' >"$work/bad.board"
set +e; "$TERVANIC" --windir "$work" "$work/bad.board" --save "$work/never.board" >"$work/out" 2>"$work/err"; rc=$?; set -e
[ "$rc" = 2 ]
grep -qF "tervanic: $work/bad.board:3: expected color, or the end of the line, found \"colour\"" "$work/err"
[ ! -e "$work/never.board" ]

# A missing board, and a board that cannot be written.
set +e; "$TERVANIC" --windir "$work" "$work/missing.board" >/dev/null 2>"$work/err"; rc=$?; set -e
[ "$rc" = 2 ]
grep -qF "$work/missing.board: cannot be read: No such file or directory" "$work/err"
set +e; "$TERVANIC" --windir "$work" "$examples/minimal.board" --save "$work/no/such/dir.board" >/dev/null 2>"$work/err"; rc=$?; set -e
[ "$rc" = 2 ]
grep -qF "$work/no/such/dir.board: cannot be written" "$work/err"

# Nothing to save without a board; bad usage.
set +e; "$TERVANIC" --windir "$work" --save "$work/x.board" >/dev/null 2>"$work/err"; rc=$?; set -e
[ "$rc" = 2 ]
grep -qF -- "--save $work/x.board: no board was given to save" "$work/err"
[ ! -e "$work/x.board" ]
for args in "--save" "a.board b.board"; do
  set +e; "$TERVANIC" --windir "$work" $args >/dev/null 2>&1; rc=$?; set -e
  [ "$rc" = 2 ]
done
