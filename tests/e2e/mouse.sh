#!/usr/bin/env bash
# The mouse in the placement window on the demo board: a query click shows
# the component under it, Place_Move picks it with one click and drops it
# with the next on the placement grid, Escape in the middle of a second move
# puts it back, and Update_PCB writes the one move to the host's board.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
# A copy: the add-in keeps its rule file beside the board.
mkdir -p "$work/src"; cp "$TV_SOURCE_DIR/examples/demo.board" "$work/src/"
demo="$work/src/demo.board"

# At this window's view a pixel is 5 mil; U4 stands at (3000, 2300) mil,
# near the pixel (600, 140).
cat >"$work/move.tvs" <<'SCRIPT'
mouse move 10 10
click 600 140
expect status 3 "Ref: U4 (SOIC8) 0 Top "
run Place_Move
click 600 140
expect status 4 "Move/Splash Mode : Ref: U4 (SOIC8) 0 Top , Choose new position"
mouse move 620 140
click 620 140
click 620 140
mouse move 680 200
key Escape
run Update_PCB
SCRIPT
"$TERVANIC" --windir "$work" --script "$work/move.tvs" --save "$work/out.board" "$demo" >"$work/out" 2>"$work/err" ||
  { cat "$work/err"; exit 1; }
# U4 went 100 mil to the right and nothing else moved.
grep -v '^#' "$demo" | sed 's/^comp U4 SOIC8 at 40000000 33000000/comp U4 SOIC8 at 41000000 33000000/' >"$work/expected.board"
cmp "$work/expected.board" "$work/out.board"
grep -qxF "status 1: X: 3088mil Y: 2299mil" "$work/out"

# A cross-probe click sends the component to the host.
printf 'mouse move 10 10\nrun CrossProbeChoose\nclick 600 140\n' >"$work/probe.tvs"
"$TERVANIC" --windir "$work" --script "$work/probe.tvs" "$demo" >"$work/out" 2>"$work/err" || { cat "$work/err"; exit 1; }
grep -qxF "process Client:CrossProbe Id=U4|Kind=Component|FocusWindows=TRUE|SourceServer=Zibbo" "$work/out" ||
  { echo "no cross-probe in:"; cat "$work/out"; exit 1; }

# A zoom box dragged upward with Alt and the left button: 200 by 200 pixels
# (1000 mil) fill the window's height, so 10 pixels are 17 mil instead of 50.
cat >"$work/zoom.tvs" <<'SCRIPT'
mouse move 10 10
mouse down 100 300 left alt
mouse move 300 100 left alt
mouse up 300 100 left alt
mouse move 100 100
mouse move 110 100
SCRIPT
"$TERVANIC" --windir "$work" --script "$work/zoom.tvs" "$demo" >"$work/out" 2>"$work/err" || { cat "$work/err"; exit 1; }
# (The close query at the end empties the box.)
[ "$(grep '^status 1: ' "$work/out" | grep -v '^status 1: $' | tail -2 | tr '\n' '|')" = "status 1: X: 498mil Y: 2332mil|status 1: X: 515mil Y: 2332mil|" ] ||
  { echo "unexpected coordinates:"; grep '^status 1: ' "$work/out"; exit 1; }
exit 0
