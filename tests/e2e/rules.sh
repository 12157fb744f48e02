#!/usr/bin/env bash
# The rules dialog through the host: the values typed are stored in the
# board's rule file beside it when the dialog closes, and the next document
# on that board reads them back, so that a later change keeps them.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
cp "$TV_SOURCE_DIR/examples/demo.board" "$work/demo.board"
tec="$work/demo.tec"
# The lines of the rule file, whatever their line ends.
stored() { tr -d '\r' <"$tec" | grep -qxF "$1"; }

printf 'dialog TPreferenceForm Grid=25 ok\nrun SetupRules\n' >"$work/grid.tvs"
"$TERVANIC" --windir "$work" --script "$work/grid.tvs" "$work/demo.board" >"$work/out" 2>"$work/err" ||
  { cat "$work/err"; exit 1; }
stored "Grid=25000" || { echo "the grid was not stored:"; cat "$tec"; exit 1; }
stored "Nudge=100000"

# The second document reads the grid; its own change is stored beside it.
printf 'dialog TPreferenceForm Nudge=5 ok\nrun SetupRules\n' >"$work/nudge.tvs"
"$TERVANIC" --windir "$work" --script "$work/nudge.tvs" "$work/demo.board" >"$work/out" 2>"$work/err" ||
  { cat "$work/err"; exit 1; }
stored "Grid=25000" || { echo "the grid was not read back:"; cat "$tec"; exit 1; }
stored "Nudge=5000"

# A dialog closed without a change leaves the file as it was.
cp "$tec" "$work/before.tec"
printf 'dialog TPreferenceForm ok\nrun SetupRules\n' >"$work/none.tvs"
"$TERVANIC" --windir "$work" --script "$work/none.tvs" "$work/demo.board" >"$work/out" 2>"$work/err"
cmp "$work/before.tec" "$tec"
