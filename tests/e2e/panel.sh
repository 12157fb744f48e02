#!/usr/bin/env bash
# The script's "snapshot FILE panel" writes the add-in's toolbox panel, at
# its size, to a PNG; with the tree pictures in the bitmap folder that the
# program INI names, the run shows no box.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
examples="$TV_SOURCE_DIR/examples"
printf '[Directories]\nBitMap=%s/\n' "$examples/bitmaps" >"$work/Tarnivelle98.INI"

png_size() {
  local header
  header=$(od -An -tx1 -j0 -N24 "$1" | tr -d ' \n')
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || { echo "$1 is not a PNG"; return 1; }
  echo "$((16#${header:32:8}))x$((16#${header:40:8}))"
}

printf 'snapshot "%s" panel\n' "$work/panel.png" >"$work/s.tvs"
"$TERVANIC" --windir "$work" --script "$work/s.tvs" "$examples/demo.board" >"$work/out" 2>"$work/err"
size=$(png_size "$work/panel.png")
[ "$size" = 166x573 ] || { echo "not the panel's size: $size"; exit 1; }
! grep -q '^box ' "$work/out" || { echo "unexpected box:"; grep '^box ' "$work/out"; exit 1; }

# Without the pictures the panel says which one it misses, once, at load.
rm "$work/Tarnivelle98.INI"
"$TERVANIC" --windir "$work" "$examples/demo.board" >"$work/out" 2>"$work/err"
[ "$(grep -c '^box ' "$work/out")" = 1 ]
grep -qxF 'box Qon/Client Information: C:\ic_tree.bmp not found' "$work/out"
exit 0
