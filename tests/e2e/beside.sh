#!/usr/bin/env bash
# A board named relative to the current folder keeps every file of the
# add-in beside it: the rule file, the report and the analysis files land in
# the board's folder, none in the Windows folder or the current one, and the
# rules are saved without a box. Two boards of one name in two folders keep
# a rule file each.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work/win" "$work/a" "$work/b" "$work/elsewhere"
printf '[Directories]\nBitMap=%s/\n' "$TV_SOURCE_DIR/examples/bitmaps" >"$work/win/Tarnivelle98.INI"
cp "$TV_SOURCE_DIR/examples/demo.board" "$work/a/demo.board"
cp "$TV_SOURCE_DIR/examples/demo.board" "$work/b/demo.board"

cat >"$work/elsewhere/s.tvs" <<'SCRIPT'
run Auto_Class
run Congestion_Analysis
dialog TReportForm bEdit=1 ok
run View_Report
dialog TPreferenceForm Grid=25 ok
run SetupRules
SCRIPT
cd "$work/elsewhere"
"$TERVANIC" --windir ../win --script s.tvs ../a/demo.board >out 2>err
! grep '^box ' out || { echo "unexpected box"; exit 1; }
for ext in tec rep anl ans; do
  [ -s "$work/a/demo.$ext" ] || { echo "no demo.$ext beside the board:"; ls "$work/a"; exit 1; }
done
[ "$(ls "$work/win")" = Tarnivelle98.INI ] || { echo "files in the Windows folder:"; ls "$work/win"; exit 1; }
[ "$(ls "$work/elsewhere" | tr '\n' ' ')" = "err out s.tvs " ] || { echo "files in the current folder:"; ls; exit 1; }
tr -d '\r' <"$work/a/demo.tec" | grep -qx 'Grid=25000' || { echo "the rules were not saved"; exit 1; }

# The other board of the same name has its own rules.
cd "$work/b"
"$TERVANIC" --windir ../win --run Auto_Class demo.board >out 2>err
! grep '^box ' out || { echo "unexpected box"; exit 1; }
[ -s "$work/b/demo.tec" ]
cmp -s "$work/a/demo.tec" "$work/b/demo.tec" && { echo "the second board took the first one's rules"; exit 1; }
exit 0
