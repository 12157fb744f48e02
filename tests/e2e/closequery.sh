#!/usr/bin/env bash
# The host asks the add-in whether its document may close: at the end of a
# run and on the script's "close". A part moved and not written back makes
# the close query ask whether to update the PCB; Yes writes the move back
# before the board is saved, No leaves the host's board as it was.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
mkdir -p "$work/src"; cp "$TV_SOURCE_DIR/examples/demo.board" "$work/src/"
demo="$work/src/demo.board"
question="box Confirm: Do you want to update the PCB"

# U4 at the pixel (600, 140) goes 100 mil to the right (as in mouse.sh).
move='mouse move 10 10
run Place_Move
click 600 140
mouse move 620 140
click 620 140
click 620 140'
moved() { grep -v '^#' "$demo" | sed 's/^comp U4 SOIC8 at 40000000 33000000/comp U4 SOIC8 at 41000000 33000000/'; }

for answer in yes no; do
  printf '%s\nanswer %s\n' "$move" "$answer" >"$work/$answer.tvs"
  "$TERVANIC" --windir "$work" --script "$work/$answer.tvs" --save "$work/$answer.board" "$demo" >"$work/$answer.out" \
    2>"$work/err" || { cat "$work/err"; exit 1; }
  [ "$(grep -cxF "$question" "$work/$answer.out")" = 1 ] || { echo "$answer: no question:"; cat "$work/$answer.out"; exit 1; }
done
moved | cmp - "$work/yes.board"
grep -qxF "status 4: PCB has been updated" "$work/yes.out"
grep -v '^#' "$demo" | cmp - "$work/no.board"

# "close" asks at once; the end of the run then has no document to ask for.
printf '%s\nanswer yes\nclose\nsave %s\n' "$move" "$work/closed.board" >"$work/close.tvs"
"$TERVANIC" --windir "$work" --script "$work/close.tvs" "$demo" >"$work/close.out" 2>"$work/err" ||
  { cat "$work/err"; exit 1; }
moved | cmp - "$work/closed.board"
[ "$(grep -cxF "$question" "$work/close.out")" = 1 ]

# Nothing moved: nothing is asked.
"$TERVANIC" --windir "$work" "$demo" >"$work/out" 2>"$work/err"
! grep -qF "$question" "$work/out"
exit 0
