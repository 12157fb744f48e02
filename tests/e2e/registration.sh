#!/usr/bin/env bash
# The host loads the router and the add-in, which registers as "TarnVell"
# beside the host's own modules; unloading it is clean.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
"$TERVANIC" --windir "$work" >"$work/out" 2>"$work/err"
grep -q 'Name:Client$' "$work/err"
grep -q 'Name:PCB$' "$work/err"
grep -q 'Name:Spread$' "$work/err"
grep -q 'Name:TarnVell$' "$work/err"
[ "$(grep -c '^Module ' "$work/err")" = 4 ]
# an unknown option is bad usage
set +e; "$TERVANIC" --bogus >/dev/null 2>&1; rc=$?; set -e
[ "$rc" = 2 ]
