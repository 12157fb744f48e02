#!/usr/bin/env bash
# Generated boards of 100, 1,000 and 10,000 components are in the board
# grammar's written form: the host loads each and saves it back unchanged.
set -euo pipefail
generate="$1"; tervanic="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
for n in 100 1000 10000; do
  "$generate" "$n" "$work/gen$n.board"
  [ "$(grep -c '^comp ' "$work/gen$n.board")" = "$n" ]
  "$tervanic" --windir "$work" "$work/gen$n.board" --save "$work/saved$n.board" >/dev/null 2>&1
  cmp "$work/gen$n.board" "$work/saved$n.board"
done
# The same count gives the same board; another seed another one.
"$generate" 100 "$work/again.board"
cmp "$work/gen100.board" "$work/again.board"
"$generate" 100 "$work/other.board" 7
! cmp -s "$work/gen100.board" "$work/other.board"
