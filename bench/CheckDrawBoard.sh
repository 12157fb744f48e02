#!/usr/bin/env bash
# tv-drawboard writes a PNG of the size asked for (1280 x 960 by default) with
# more in it than the background, in each of its modes, and refuses what it
# cannot draw.
set -euo pipefail
draw="$1"; board="$2"; work="$3"; generate="$4"
rm -rf "$work"; mkdir -p "$work"
# Width and height of a PNG file from its header.
size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
png() { [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ]; }
differ() { ! cmp -s "$1" "$2"; }
"$draw" "$board" "$work/default.png"
png "$work/default.png"
[ "$(size "$work/default.png")" = 1280x960 ]
"$draw" "$board" "$work/small.png" 320 200
png "$work/small.png"
[ "$(size "$work/small.png")" = 320x200 ]
# A picture of the board holds far more than an empty one would.
[ "$(stat -c %s "$work/default.png")" -gt 5000 ]
# The painted window: grid, ratsnest and all, another picture than the
# components alone; with the live congestion grid of a crowded board its map
# shows too.
"$draw" --paint "$board" "$work/painted.png"
png "$work/painted.png"
[ "$(size "$work/painted.png")" = 1280x960 ]
[ "$(stat -c %s "$work/painted.png")" -gt 5000 ]
differ "$work/default.png" "$work/painted.png"
"$generate" 300 "$work/crowded.board"
"$draw" --paint "$work/crowded.board" "$work/crowded.png" 640 480
"$draw" --congestion "$work/crowded.board" "$work/congestion.png" 640 480
[ "$(size "$work/congestion.png")" = 640x480 ]
differ "$work/crowded.png" "$work/congestion.png"
# A board that cannot be read and a bad size are refused, and leave no file.
set +e
"$draw" "$work/missing.board" "$work/missing.png" 2>"$work/missing.err"; rc=$?
set -e
[ "$rc" = 2 ] && grep -q missing.board "$work/missing.err" && [ ! -e "$work/missing.png" ]
set +e
"$draw" "$board" "$work/bad.png" 0 10 2>/dev/null; rc=$?
set -e
[ "$rc" = 2 ] && [ ! -e "$work/bad.png" ]
set +e
"$draw" --colour "$board" "$work/option.png" 2>"$work/option.err"; rc=$?
set -e
[ "$rc" = 2 ] && grep -q usage "$work/option.err" && [ ! -e "$work/option.png" ]
