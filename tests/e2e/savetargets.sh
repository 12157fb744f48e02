#!/usr/bin/env bash
# What --save and the script's save do to what the path names: a link's
# target is written and the link stays; a FIFO, a device or a folder is
# refused, and so is a write-protected board, with exit code 2 and nothing
# replaced; a replaced board keeps its mode; a user's file beside the board
# is never touched. A board with a CR inside a name is refused as it loads.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work/src"
cp "$TV_SOURCE_DIR"/examples/minimal.board "$work/src/"
board="$work/src/minimal.board"
written="$(grep -v '^#' "$board")"

# Exit code 2 and the message for a save to TARGET, which stays as it was.
refused() {
    local target="$1" reason="$2" before
    before="$(ls -l "$target")"
    set +e; "$TERVANIC" --windir "$work" "$board" --save "$target" >/dev/null 2>"$work/err"; local rc=$?; set -e
    [ "$rc" = 2 ] || { echo "save to $target: exit $rc" >&2; exit 1; }
    grep -qF "$target: $reason, it is not replaced" "$work/err" || { cat "$work/err" >&2; exit 1; }
    [ "$(ls -l "$target")" = "$before" ]
}

# Through a chain of links, one of them relative.
echo old >"$work/target.board"
mkdir -p "$work/links"
ln -s ../target.board "$work/links/rel.board"
ln -s "$work/links/rel.board" "$work/chain.board"
"$TERVANIC" --windir "$work" "$board" --save "$work/chain.board" >/dev/null 2>&1
[ -L "$work/chain.board" ] && [ -L "$work/links/rel.board" ]
[ "$(cat "$work/target.board")" = "$written" ]

# The script's save goes the same way.
echo old >"$work/target.board"
printf 'save %s\n' "$work/chain.board" >"$work/save.tvs"
"$TERVANIC" --windir "$work" --script "$work/save.tvs" "$board" >/dev/null 2>&1
[ "$(cat "$work/target.board")" = "$written" ] && [ -L "$work/chain.board" ]

# The mode stays; a file named like a temporary one is the user's.
echo old >"$work/shared.board"; chmod 0640 "$work/shared.board"
echo mine >"$work/shared.board.saving"
"$TERVANIC" --windir "$work" "$board" --save "$work/shared.board" >/dev/null 2>&1
[ "$(stat -c %a "$work/shared.board")" = 640 ]
[ "$(cat "$work/shared.board.saving")" = mine ]
[ "$(ls "$work" | grep -c '^shared')" = 2 ]

mkfifo "$work/fifo.board"
refused "$work/fifo.board" "is not a regular file"
refused /dev/null "is not a regular file"
refused "$work/links" "is not a regular file"
echo old >"$work/locked.board"; chmod 0444 "$work/locked.board"
refused "$work/locked.board" "is write-protected"
[ "$(cat "$work/locked.board")" = old ]
printf 'save %s\n' "$work/locked.board" >"$work/locked.tvs"
set +e; "$TERVANIC" --windir "$work" --script "$work/locked.tvs" "$board" >/dev/null 2>&1; rc=$?; set -e
[ "$rc" = 2 ] && [ "$(cat "$work/locked.board")" = old ]

# A CR inside a name: the board is not loaded.
printf 'board\nnet "A\rB"\n' >"$work/cr.board"
set +e; "$TERVANIC" --windir "$work" "$work/cr.board" >/dev/null 2>"$work/err"; rc=$?; set -e
[ "$rc" = 2 ]
grep -qF "$work/cr.board:2: expected a text without a carriage return, found one after \"A\"" "$work/err"
