#!/usr/bin/env bash
# Auto_Place on the demo board through the host: the options dialog as the
# script answers it, the placement under the host's gauge with a status per
# part, the rule check, and the board written back, compared with the
# expected placement (the run is deterministic). Escape at a chosen poll
# stops the run between two parts, and what was placed so far is written.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
# The panel's tree pictures, from the examples.
printf '[Directories]\nBitMap=%s/\n' "$TV_SOURCE_DIR/examples/bitmaps" >"$work/Tarnivelle98.INI"
# A copy: the add-in keeps its rule file beside the board.
mkdir -p "$work/src"; cp "$TV_SOURCE_DIR/examples/demo.board" "$work/src/"
demo="$work/src/demo.board"
expected="$TV_SOURCE_DIR/tests/e2e/expected"
# The placement of the board's own classes: no power class or decoupling
# groups are made at start-up.
printf '[Autoclasse]\nStartUp=0\n' >>"$work/Tarnivelle98.INI"

# Large and small parts.
printf 'dialog TAutoPlaceMenu cbDiscrete=1 ok\nrun Auto_Place\nrun Update_PCB\n' >"$work/place.tvs"
"$TERVANIC" --windir "$work" --script "$work/place.tvs" --save "$work/placed.board" --snapshot "$work/placed.png" \
  "$demo" >"$work/out" 2>"$work/err"
cmp "$expected/demo-placed.board" "$work/placed.board"
[ -s "$work/placed.png" ]
# Every part's origin lies inside the outline (its exact extent is the
# engine test's), none is where it waited beside the board.
awk '$1 == "comp" { if ($5 <= 10000000 || $5 >= 50000000 || $6 <= 10000000 || $6 >= 40000000) { print "outside: " $0; bad = 1 } }
     END { exit bad }' "$work/placed.board"
grep -v '^status 2: \(Minimize ratsnest\|Compute Connectivity\|Check DRC\) : \|^status 4: Placing : ' "$work/out" >"$work/seen"
cat >"$work/expected" <<'OUT'
status 4: Transfer Database
status 2: Get nets
status 2: Get components
progress Reading components 0/100
status 2: Get Classes
status 2: Get free primitives
progress Minimize ratsnest 0/34
status 2: Initialisation
progress Compute Connectivity 0/100
status 2: Updating Panel
status 2: 
progress Check DRC 0/100
status 2: Database transfered
status 4: Placing components
progress Placing components (Escape to abort) 0/100
progress Check DRC 0/100
status 2: Updating Panel
status 2: 
status 4: Updating PCB
progress Updating PCB 0/100
process PCB:NetList Optimize=all
process PCB:Zoom Action=Redraw
status 4: PCB has been updated
box Qon/Client Information: PCB has been updated
status 1: 
status 2: 
status 3: 
status 4: 
OUT
cmp "$work/expected" "$work/seen" || { echo "unexpected output:"; cat "$work/out"; exit 1; }
# The large parts are placed pass after pass; a small part that waited is
# placed, then placed again with the others ("Best placement").
for part in U1 U5 R1 R15 C10 D1 X1; do grep -qxF "status 4: Placing : $part" "$work/out"; done
[ "$(grep -c '^status 4: Placing : R7$' "$work/out")" = 2 ]
[ "$(grep -c '^status 4: Placing : X1$' "$work/out")" = 1 ]

# The options as the dialog starts (large parts only): the large parts
# stand legally where the designer put them and no corner is cheaper, so
# they stay; the passives wait beside the board as they did, and one box
# says so.
"$TERVANIC" --windir "$work" --run Auto_Place --run Update_PCB --save "$work/large.board" --snapshot "$work/large.png" \
  "$demo" >"$work/out" 2>"$work/err"
[ -s "$work/large.png" ]
{ diff <(grep -v '^#' "$demo") "$work/large.board" || true; } | sed -n 's/^> comp \([A-Z0-9]*\) .*/\1/p' | tr '\n' ' ' >"$work/moved"
[ "$(cat "$work/moved")" = "" ] || { echo "moved: $(cat "$work/moved")"; exit 1; }
[ "$(grep -c '^box Qon/Client Information: 25 components are still unplaced : C2, C3, C4, C5, C6, C7, C8, C9, C10, R1 and 15 more\. / The placer panel.s "Unplaced" view lists them all\.$' "$work/out")" = 1 ]

# A part that waits beside the board is queued: the status counts the parts
# placed so far.
sed 's/^comp U2 SOIC14 at 22000000 32000000/comp U2 SOIC14 at 70000000 32000000/' "$demo" >"$work/waiting.board"
"$TERVANIC" --windir "$work" --run Auto_Place "$work/waiting.board" >"$work/out" 2>"$work/err"
grep -qxF "status 4: Placed : 7, Placing : U2" "$work/out"

# Escape at the 54th poll lands in the walk of the small parts, after the
# large ones (which stay where they stand) and six small ones: the walk
# ends, the later phases are skipped, no box names the parts left waiting,
# the rule check and the write-back follow, the small parts after C7 still
# wait beside the board, and the board written reads back as it is.
printf 'escape-after 54\ndialog TAutoPlaceMenu cbDiscrete=1 ok\nrun Auto_Place\nrun Update_PCB\n' >"$work/escape.tvs"
"$TERVANIC" --windir "$work" --script "$work/escape.tvs" --save "$work/escaped.board" "$demo" >"$work/out" 2>"$work/err"
grep -q "escape-after" "$work/err" && { echo "Escape never came:"; cat "$work/err"; exit 1; }
cmp "$expected/demo-escaped.board" "$work/escaped.board"
[ "$(grep -c '^status 4: Placing : ' "$work/out")" = 11 ]
! grep -q "still unplaced" "$work/out"
[ "$(grep '^status 4: Placing : ' "$work/out" | tail -1)" = "status 4: Placing : C7" ]
grep -A1 -xF "status 4: Placing : C7" "$work/out" | grep -qxF "progress Check DRC 0/100"
grep -qxF "box Qon/Client Information: PCB has been updated" "$work/out"
{ diff <(grep -v '^#' "$demo") "$work/escaped.board" || true; } | sed -n 's/^> comp \([A-Z0-9]*\) .*/\1/p' | tr '\n' ' ' >"$work/moved"
[ "$(cat "$work/moved")" = "C2 C3 C4 C5 C6 C7 " ] || { echo "moved: $(cat "$work/moved")"; exit 1; }
"$TERVANIC" --windir "$work" --run Update_PCB --save "$work/again.board" "$work/escaped.board" >"$work/out" 2>"$work/err"
cmp "$work/escaped.board" "$work/again.board"
