#!/usr/bin/env bash
# The add-in reads the host's board when its document opens and writes it
# back on Update_PCB: a model that did not change gives the board back as it
# was read, fine coordinates and fractional angles included; a board that
# cannot be read leaves nothing to write back.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
# The panel's tree pictures, from the examples.
printf '[Directories]\nBitMap=%s/\n' "$TV_SOURCE_DIR/examples/bitmaps" >"$work/Tarnivelle98.INI"
# A copy: the add-in keeps its rule file beside the board.
mkdir -p "$work/src"; cp "$TV_SOURCE_DIR/examples/demo.board" "$work/src/"
demo="$work/src/demo.board"

"$TERVANIC" --windir "$work" --run Update_PCB --save "$work/demo.board" "$demo" >"$work/out" 2>"$work/err"
grep -v '^#' "$demo" >"$work/expected.board"
cmp "$work/expected.board" "$work/demo.board"
# The import's progress, then the write-back's, the host's processes and the report.
nets=$(grep -c '^net ' "$demo")
grep -v '^status 2: \(Minimize ratsnest\|Compute Connectivity\|Check DRC\) : ' "$work/out" >"$work/seen"
cat >"$work/expected" <<OUT
status 4: Transfer Database
status 2: Get nets
status 2: Get components
progress Reading components 0/100
status 2: Get Classes
status 2: Get free primitives
progress Minimize ratsnest 0/$nets
status 2: Initialisation
progress Compute Connectivity 0/100
status 2: Updating Panel
status 2: 
progress Check DRC 0/100
status 2: Database transfered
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
[ "$(grep -c '^status 2: Minimize ratsnest : ' "$work/out")" = "$nets" ]
grep -qxF "status 2: Minimize ratsnest : BOOT" "$work/out"
# The connectivity names every component.
[ "$(grep -c '^status 2: Compute Connectivity : ' "$work/out")" = "$(grep -c '^comp ' "$demo")" ]

# Host coordinates finer than the model's unit and fractional angles of
# parts that did not move stay as they were.
cat >"$work/fine.board" <<'BOARD'
board
origin 5 -3
units metric

net A

footprint W
  pad 1 -2800 0 top rect 400 200
  pad 2 4800 0 top rect 400 200
end

comp K1 W at 60005 9003 rot 12.5
  net 1 A
end
comp K2 W at -7 11 rot 359.75 side bottom fixed
  net 2 A
end

keepout track 0 0 100000 0

class Parts comps members K1 K2
BOARD
"$TERVANIC" --windir "$work" --run Update_PCB --save "$work/fine-out.board" "$work/fine.board" >"$work/out" 2>"$work/err"
# The power class that the start-up found among the nets joins the host board.
{ cat "$work/fine.board"; echo "class power0 nets members A"; } | cmp - "$work/fine-out.board"
grep -qxF "box Qon/Client Information: PCB has been updated" "$work/out"

# A board without components: the import says so, the window closes (its
# close query empties the status boxes, and again when the run ends), and
# there is nothing to write back.
printf 'board\norigin 0 0\nunits imperial\n\nnet A\n' >"$work/empty.board"
"$TERVANIC" --windir "$work" --run Update_PCB --save "$work/empty-out.board" "$work/empty.board" >"$work/out" 2>"$work/err"
cat >"$work/expected" <<'OUT'
status 4: Transfer Database
status 2: Get nets
status 2: Get components
box Qon/Client Error: No Component is currently defined in Pcb.
status 1: 
status 2: 
status 3: 
status 4: 
box Qon/Client Warning: PCB has been closed, no update possible
status 1: 
status 2: 
status 3: 
status 4: 
OUT
cmp "$work/expected" "$work/out" || { echo "unexpected output:"; cat "$work/out"; exit 1; }
cmp "$work/empty.board" "$work/empty-out.board"

# Without a board in the host there is none to read.
"$TERVANIC" --windir "$work" --run Update_PCB >"$work/out" 2>"$work/err"
printf '%s\n' "status 4: Transfer Database" "box Qon/Client Error: No PCB is currently open in Client." \
  "status 1: " "status 2: " "status 3: " "status 4: " \
  "box Qon/Client Warning: PCB has been closed, no update possible" \
  "status 1: " "status 2: " "status 3: " "status 4: " | cmp - "$work/out"
