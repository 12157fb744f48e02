#!/usr/bin/env bash
# The board report through the host: the report form shows the board's
# statistics, its button writes the report beside the board and has the
# host open it in its text editor; a form closed without it writes nothing.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
cp "$TV_SOURCE_DIR/examples/demo.board" "$work/demo.board"
rep="$work/demo.rep"

printf 'dialog TReportForm cancel\nrun View_Report\n' >"$work/look.tvs"
"$TERVANIC" --windir "$work" --script "$work/look.tvs" "$work/demo.board" >"$work/out" 2>"$work/err" ||
  { cat "$work/err"; exit 1; }
[ ! -e "$rep" ] || { echo "a report was written"; exit 1; }

printf 'dialog TReportForm bEdit=1 ok\nrun View_Report\n' >"$work/write.tvs"
"$TERVANIC" --windir "$work" --script "$work/write.tvs" "$work/demo.board" >"$work/out" 2>"$work/err" ||
  { cat "$work/err"; exit 1; }
grep -qxF "open Text $rep" "$work/out" || { echo "the host did not open the report:"; cat "$work/out"; exit 1; }
tr -d '\r' <"$rep" >"$work/report"
head -1 "$work/report" | grep -qF -- "-  Board : $work/demo.board ( "
grep -qxF "Total number of components : $(grep -c '^comp ' "$work/demo.board")" "$work/report"
grep -qxF " Total components unplaced : 25" "$work/report"
