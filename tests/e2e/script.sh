#!/usr/bin/env bash
# The host carries out a script: expectations that hold let it finish with
# exit code 0; a failed one ends the run with exit code 1 at its line.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
# The panel's tree pictures, from the examples.
printf '[Directories]\nBitMap=%s/\n' "$TV_SOURCE_DIR/examples/bitmaps" >"$work/Tarnivelle98.INI"
board="$work/demo.pcb"
cp "$TV_SOURCE_DIR/examples/minimal.board" "$board"

cat >"$work/ok.tvs" <<'SCRIPT'
# every action the host knows
answer yes
escape-after 2
run SetupPrinter Kind = DRC | X = 10
key Escape
key Enter
key F1
expect status 3 ""
dialog TAutoPlaceMenu eGrid=25 ok
snapshot w.png panel
save out.pcb
click 10 20 shift
SCRIPT
(cd "$work" && "$TERVANIC" --windir "$work" --script "$work/ok.tvs" --run "View_Tree|a=1" --save "$work/s.pcb" \
  --snapshot "$work/s.png" "$board" >"$work/out" 2>"$work/err")
# The panel is written once the add-in names one.
grep -qF "ok.tvs:10: snapshot: the add-in has no panel" "$work/err" || [ -s "$work/w.png" ]
[ -s "$work/s.png" ]
for needle in "ok.tvs:9: dialog TAutoPlaceMenu: no such dialog was shown" \
              "the box has no button yes; it gets its default button"; do
  grep -qF -- "$needle" "$work/err" || { echo "expected '$needle' in:"; cat "$work/err"; exit 1; }
done
# the commands reach the add-in's window in their order (Escape and Enter,
# which the host takes as its shortcuts, cancel and click there, which on
# this board shows nothing); SetupPrinter and View_Tree are among the
# commands that still have no handler of their own
[ "$(LC_ALL=C sed -n 's/^box Qon\/Client: Command Not Implemented In This Release \/ Command Id : \([A-Za-z_]*\) .*/\1/p' "$work/out" | tr '\n' ' ')" = "SetupPrinter View_Tree " ] ||
  { echo "unexpected boxes:"; cat "$work/out"; exit 1; }
# --save and the script's save wrote the host's board back
grep -v '^#' "$board" | cmp - "$work/s.pcb"
cmp "$work/s.pcb" "$work/out.pcb"
# F1 is not a shortcut of the host: it is left to the add-in's window
grep -q "F1" "$work/out" "$work/err" && { echo "F1 became a command"; exit 1; }

printf 'run Zoom\nexpect status 3 "Placed : 12"\nrun Never\n' >"$work/status.tvs"
set +e; "$TERVANIC" --windir "$work" --script "$work/status.tvs" >"$work/out" 2>"$work/err"; rc=$?; set -e
[ "$rc" = 1 ] || { echo "expected exit 1, got $rc"; cat "$work/err"; exit 1; }
grep -qF "status.tvs:2: expected status 3 \"Placed : 12\", but it shows \"\"" "$work/err"
grep -q "did not run Never" "$work/err" && { echo "the run went on after the failure"; exit 1; }

printf 'expect box "Cannot run X."\n' >"$work/box.tvs"
set +e; "$TERVANIC" --windir "$work" --script "$work/box.tvs" --save "$work/s.pcb" >"$work/out" 2>"$work/err"; rc=$?; set -e
[ "$rc" = 1 ] || { echo "expected exit 1, got $rc"; exit 1; }
# Without a board the board import's box is the one shown.
grep -qF "box.tvs:1: expected a box \"Cannot run X.\", but the boxes shown were \"No PCB is currently open in Client.\"" "$work/err"
grep -q -- "--save" "$work/err" && { echo "nothing is saved after a failed expectation"; exit 1; }
exit 0
