#!/usr/bin/env bash
# --snapshot and the script's snapshot write the placement window to a PNG of
# its size; a picture that cannot be written ends the run with exit code 2.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
# Copies: the add-in keeps its rule file beside the board.
mkdir -p "$work/src"; cp "$TV_SOURCE_DIR"/examples/*.board "$work/src/"
examples="$work/src"

# The width and height of a PNG, from its header.
png_size() {
  local header
  header=$(od -An -tx1 -j0 -N24 "$1" | tr -d ' \n')
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || { echo "$1 is not a PNG"; return 1; }
  echo "$((16#${header:32:8}))x$((16#${header:40:8}))"
}

printf 'snapshot "%s"\nsnapshot "%s" window\n' "$work/script.png" "$work/window.png" >"$work/s.tvs"
"$TERVANIC" --windir "$work" --script "$work/s.tvs" --snapshot "$work/demo.png" "$examples/demo.board" \
  >"$work/out" 2>"$work/err"
size=$(png_size "$work/demo.png")
case "$size" in
  0x*|*x0) echo "an empty picture: $size"; exit 1 ;;
esac
# The document window is fitted to its 800x600 frame, its one-pixel border just outside it.
[ "$size" = 802x602 ] || { echo "not fitted to the frame: $size"; exit 1; }
# Every way of asking gives the same picture.
cmp "$work/demo.png" "$work/script.png"
cmp "$work/demo.png" "$work/window.png"

set +e; "$TERVANIC" --windir "$work" --snapshot "$work/no/such/dir.png" "$examples/minimal.board" >/dev/null 2>"$work/err"; rc=$?; set -e
[ "$rc" = 2 ] || { echo "expected exit 2, got $rc"; exit 1; }
grep -qF -- "--snapshot: cannot write $work/no/such/dir.png: No such file or directory" "$work/err"
[ ! -e "$work/no/such/dir.png" ]
exit 0
