#!/usr/bin/env bash
# The congestion analysis through the host: the space analysis and the
# congestion analysis run once under the host's gauge, their result line
# goes to status box 3, the reports are written beside the board, and a
# second run with nothing changed runs neither and shows the same line.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
cp "$TV_SOURCE_DIR/examples/demo.board" "$work/demo.board"
result=' Congestion - lgth:        32001, uncon.   14, Compl. > 88'

cat >"$work/cong.tvs" <<SCRIPT
run Congestion_Analysis
expect status 3 "$result"
expect status 4 "Analysing Congestion"
run Congestion_Analysis
expect status 3 "$result"
SCRIPT
"$TERVANIC" --windir "$work" --script "$work/cong.tvs" "$work/demo.board" >"$work/out" 2>"$work/err" ||
  { cat "$work/err"; exit 1; }
for step in "progress Building Analysis areas 0/100" "progress Analysing Congestion 0/100"; do
  [ "$(grep -cxF "$step" "$work/out")" = 1 ] || { echo "expected one '$step':"; cat "$work/out"; exit 1; }
done
[ "$(grep -cxF "status 3: $result" "$work/out")" = 2 ]
[ "$(grep -cxF "status 4: Analysing Congestion" "$work/out")" = 2 ]
[ -s "$work/demo.anl" ] && [ -s "$work/demo.ans" ]

# The run button of the tuning dialog runs the analysis after it closes.
printf 'dialog TContrastForm bRunCong=1 ok\nrun SetupTune\nexpect status 3 "%s"\n' "$result" >"$work/tune.tvs"
"$TERVANIC" --windir "$work" --script "$work/tune.tvs" "$work/demo.board" >"$work/out" 2>"$work/err" ||
  { cat "$work/err"; exit 1; }
[ "$(grep -cxF "progress Analysing Congestion 0/100" "$work/out")" = 1 ]
