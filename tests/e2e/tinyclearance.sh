#!/usr/bin/env bash
# A rule file with a clearance of one internal unit: each failed pass of the
# large parts lowers the margin by one clearance step, which is one mil at
# least, so the demo's automatic placement goes through in a few thousand
# message polls (one-unit steps would take millions: Escape at the
# 100000th poll would stop them) and the board is written back.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work/win"
cp "$TV_SOURCE_DIR"/examples/demo.board "$work/"
printf '; created\r\n[Preferences]\r\nLarge_Components=1\r\nSmall_Components=1\r\n' >"$work/demo.tec"
cat >"$work/place.tvs" <<SCRIPT
escape-after 100000
dialog TAutoPlaceMenu cbDiscrete=1 ok
run Auto_Place
run Update_PCB
expect box "PCB has been updated"
SCRIPT
"$TERVANIC" --windir "$work/win" --script "$work/place.tvs" --save "$work/placed.board" "$work/demo.board" \
    >"$work/out" 2>"$work/err"
grep -qF "escape-after: the message poll for Escape never came" "$work/err"
cmp -s "$work/demo.board" "$work/placed.board" && { echo "nothing was placed" >&2; exit 1; }
exit 0
