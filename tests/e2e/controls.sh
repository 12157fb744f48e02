#!/usr/bin/env bash
# The script operates the placer panel and the dialogs by form and control
# name, as a user would: the panel's views and sorting, Place, Place Next
# and Place All, the decoupling step, Jump and Auto Move on a rule-check
# error, a dialog driven by the lines after the one that opens it, and the
# panel filled again after the automatic placement. A line that cannot be
# carried out names itself and why and ends the run with exit code 2.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work/src"
printf '[Directories]\nBitMap=%s/\n' "$TV_SOURCE_DIR/examples/bitmaps" >"$work/Tarnivelle98.INI"
# Copies: the add-in keeps its rule file beside the board.
cp "$TV_SOURCE_DIR/examples/demo.board" "$work/src/"
demo="$work/src/demo.board"

# run NAME [BOARD]: the script NAME.tvs on the board (the demo), its board
# saved to NAME.board; stops the test when the run fails.
run() {
  local name="$1" board="${2:-$demo}"
  "$TERVANIC" --windir "$work" --script "$work/$name.tvs" --save "$work/$name.board" "$board" \
    >"$work/$name.out" 2>"$work/$name.err" || { echo "$name failed:"; cat "$work/$name.err"; exit 1; }
}
# moved NAME [BOARD]: the components that the run moved, in file order.
moved() {
  { diff <(grep -v '^#' "${2:-$demo}") "$work/$1.board" || true; } | sed -n 's/^> comp \([A-Z0-9]*\) .*/\1/p' | tr '\n' ' '
}

# The panel after the automatic placement shows the new tree, as a fresh
# fill of the tree view does.
cat >"$work/refill.tvs" <<'SCRIPT'
run Auto_Place
snapshot "refilled.png" panel
choose TZibboPanel cbView "Connection tree"
snapshot "fresh.png" panel
SCRIPT
(cd "$work" && run refill)
cmp "$work/refilled.png" "$work/fresh.png"

# Place: a row of the large parts, its button, then the drop in the window.
cat >"$work/place.tvs" <<'SCRIPT'
mouse move 10 10
choose TZibboPanel cbView "Large components"
select TZibboPanel Outline1 U2
click TZibboPanel bPlace
mouse move 300 300
mouse move 320 300
click 320 300
run Update_PCB
SCRIPT
run place
[ "$(moved place)" = "U2 " ] || { echo "place moved: $(moved place)"; exit 1; }
grep -qxF "status 4: Move from panel : Ref: U2 (SOIC14) 90 Top , Choose new position" "$work/place.out"

# Place All in the unplaced list starts from its first row: by reference
# C10 (text order), by connections R9 (the most).
for sort in "sbSort1 C10" "sbSort3 R9"; do
  set -- $sort
  printf 'mouse move 10 10\nchoose ZibboPanel cbView Unplaced\nclick ZibboPanel %s\nclick ZibboPanel bPlaceNext\nmouse move 20 20\nmouse move 22 22\n' \
    "$1" >"$work/sort.tvs"
  run sort
  [ "$(grep '^status 4: Move from panel' "$work/sort.out" | head -1)" = "status 4: Move from panel : Ref: $2 (R0805) 0 Top , Choose new position" ] ||
    [ "$(grep '^status 4: Move from panel' "$work/sort.out" | head -1)" = "status 4: Move from panel : Ref: $2 (C0805) 0 Top , Choose new position" ] ||
    { echo "$1 did not start with $2:"; grep '^status 4' "$work/sort.out"; exit 1; }
done

# Place Next in the tree, with the small parts in it: one part after the
# other, each dropped where the mouse is.
cat >"$work/next.tvs" <<'SCRIPT'
mouse move 10 10
click TZibboPanel cbIncDis
click TZibboPanel bPlaceNext
mouse move 20 20
mouse move 22 22
click 22 22
mouse move 40 40
mouse move 42 42
click 42 42
key Escape
run Update_PCB
SCRIPT
run next
[ "$(grep -c '^status 4: Placing : ' "$work/next.out")" -ge 2 ] || { echo "Place Next went no further"; exit 1; }
[ "$(moved next | wc -w)" = 2 ] || { echo "Place Next moved: $(moved next)"; exit 1; }

# The decoupling view: Place All steps through the capacitors, each placed
# around its part by the decoupling step.
cat >"$work/decap.tvs" <<'SCRIPT'
mouse move 10 10
choose TZibboPanel cbView "Decoupling capacitors"
click TZibboPanel bPlaceNext
mouse move 20 20
mouse move 22 22
click 22 22
mouse move 30 30
mouse move 32 32
click 32 32
run Update_PCB
SCRIPT
run decap
grep -qxF "status 4: Place Decoupling : C2, around U1" "$work/decap.out"
grep -qxF "status 4: Place Decoupling : C3, around U2" "$work/decap.out"
[ "$(moved decap)" = "C2 C3 " ] || { echo "decap moved: $(moved decap)"; exit 1; }

# A collision in the rule-check view: Jump shows it, Auto Move repairs it.
sed 's/^comp U5 SOIC8 at 40000000 17000000/comp U5 SOIC8 at 40500000 32000000/' "$demo" >"$work/src/clash.board"
cat >"$work/repair.tvs" <<'SCRIPT'
mouse move 10 10
choose TZibboPanel cbView "DRC errors"
select TZibboPanel Outline1 Collision
click TZibboPanel bPlace
click TZibboPanel bPlaceNext
mouse move 20 20
run Update_PCB
SCRIPT
"$TERVANIC" --windir "$work" --trace --script "$work/repair.tvs" --save "$work/repair.board" "$work/src/clash.board" \
  >"$work/repair.out" 2>"$work/repair.err" || { cat "$work/repair.err"; exit 1; }
grep -q '^router: 2040 to module [0-9]* window 0 "REDRAW"$' "$work/repair.err"
grep -q '^router: 2040 to module [0-9]* window 0 "REMOVE_DRC"$' "$work/repair.err"
[ "$(moved repair "$work/src/clash.board")" = "U4 " ] || { echo "the repair moved: $(moved repair "$work/src/clash.board")"; exit 1; }

# A dialog takes the lines after the one that opens it while it is open.
cat >"$work/dialog.tvs" <<'SCRIPT'
run Auto_Place
click TAutoPlaceMenu cbDiscrete
snapshot "dialog.png" dialog
click TAutoPlaceMenu PlaceBtn
run Update_PCB
SCRIPT
(cd "$work" && run dialog)
[ -s "$work/dialog.png" ]
# As the answer given before the line places.
printf 'dialog TAutoPlaceMenu cbDiscrete=1 ok\nrun Auto_Place\nrun Update_PCB\n' >"$work/answer.tvs"
run answer
cmp "$work/answer.board" "$work/dialog.board"
[ -n "$(moved dialog)" ]

# fails NEEDLE SCRIPT-LINES...: the run ends with exit code 2, standard error
# names the line and why, and the lines after it are not carried out.
fails() {
  local needle="$1"; shift
  printf '%s\n' "$@" 'run Update_PCB' >"$work/bad.tvs"
  set +e; "$TERVANIC" --windir "$work" --script "$work/bad.tvs" "$demo" >"$work/bad.out" 2>"$work/bad.err"; local rc=$?; set -e
  [ "$rc" = 2 ] || { echo "expected exit 2, got $rc: $*"; cat "$work/bad.err"; exit 1; }
  grep -qxF "tervanic: $work/bad.tvs:$needle" "$work/bad.err" || { echo "expected '$needle' in:"; cat "$work/bad.err"; exit 1; }
  ! grep -q 'Updating PCB' "$work/bad.out" || { echo "the run went on: $*"; exit 1; }
}
fails "1: TZibboPanel has no control bNothing" "click TZibboPanel bNothing"
fails "1: no form TAutoPlaceMenu shows (a dialog's lines follow the line that opens it)" "click TAutoPlaceMenu PlaceBtn"
fails "1: cbView has no item \"Everything\" to choose, or is (hidden, disabled or of another kind)" \
  'choose TZibboPanel cbView Everything'
fails "2: ScrollBarH cannot be scrolled to 40 (hidden, disabled or of another kind)" \
  'choose TZibboPanel cbView "Large components"' 'scroll TZibboPanel ScrollBarH 40'
# In a dialog: the dialog is cancelled, so nothing is placed.
fails "2: cbDiscrete cannot be typed into (hidden, disabled or of another kind)" \
  'run Auto_Place' 'type TAutoPlaceMenu cbDiscrete yes'
! grep -q '^progress Placing components' "$work/bad.out" || { echo "the failed dialog went on"; exit 1; }
exit 0
