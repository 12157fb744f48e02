#!/usr/bin/env bash
# Without --windir the host makes its default Windows folder with a program
# INI that names the bitmaps coming with the program, so a plain run shows
# the panel's pictures and no box; a program INI that is there already is
# kept as it stands, and an explicit --windir is used as given.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work/home" "$work/given"
cp "$TV_SOURCE_DIR/examples/demo.board" "$work/demo.board"
folder="$work/home/.config/tervanic"
ini="$folder/Tarnivelle98.INI"

HOME="$work/home" "$TERVANIC" "$work/demo.board" >"$work/out" 2>"$work/err"
! grep '^box ' "$work/out" || { echo "unexpected box"; exit 1; }
[ -f "$ini" ] || { echo "no program INI in $folder"; ls -a "$folder"; exit 1; }
printf '[Directories]\r\nBitMap=%s/\r\n' "$TV_SOURCE_DIR/examples/bitmaps" | cmp - "$ini"
[ "$(ls -A "$folder")" = Tarnivelle98.INI ] || { echo "left in the folder:"; ls -A "$folder"; exit 1; }

# What the user wrote stays.
printf '[Directories]\r\nBitMap=%s/nowhere/\r\n' "$work" >"$ini"
cp "$ini" "$work/mine.ini"
HOME="$work/home" "$TERVANIC" "$work/demo.board" >"$work/out" 2>"$work/err"
cmp "$work/mine.ini" "$ini"
grep -qxF "box Qon/Client Information: $work/nowhere/ic_tree.bmp not found" "$work/out"

# A folder given is used as it is: nothing is written into it.
HOME="$work/home" "$TERVANIC" --windir "$work/given" "$work/demo.board" >"$work/out" 2>"$work/err"
grep -qxF 'box Qon/Client Information: C:\ic_tree.bmp not found' "$work/out"
[ ! -e "$work/given/Tarnivelle98.INI" ] || { echo "a program INI was written into --windir"; exit 1; }
exit 0
