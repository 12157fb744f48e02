#!/usr/bin/env bash
# The window's own dialogs answered through the host's script: the view
# options keep a changed choice in the program INI file of the Windows
# folder, and the next run reads it back; the show/hide dialog and the
# about box are shown.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
# A copy: the add-in keeps its rule file beside the board.
mkdir -p "$work/src"; cp "$TV_SOURCE_DIR/examples/demo.board" "$work/src/"
demo="$work/src/demo.board"

cat >"$work/options.tvs" <<'SCRIPT'
dialog TViewOptForm Top_Disp=0 rgGrid=Dots ok
run View_Options
dialog TShow_Hide rgType=Components bSelAll=click ok
run View_Connections
dialog TAboutBox ok
run Help_about
SCRIPT
"$TERVANIC" --windir "$work" --script "$work/options.tvs" "$demo" >"$work/out" 2>"$work/err" || { cat "$work/err"; exit 1; }
if grep -q "no such dialog" "$work/err"; then cat "$work/err"; exit 1; fi
ini="$work/Tarnivelle98.INI"
grep -qx $'Top=0\r' "$ini"
grep -qx $'Bottom=1\r' "$ini"
grep -qx $'Grid=1\r' "$ini"
# Opened again without a change: the file stays as it was.
cp "$ini" "$work/before.ini"
printf 'dialog TViewOptForm ok\nrun View_Options\n' >"$work/again.tvs"
"$TERVANIC" --windir "$work" --script "$work/again.tvs" "$demo" >"$work/out" 2>"$work/err" || { cat "$work/err"; exit 1; }
cmp "$ini" "$work/before.ini"
exit 0
