#!/usr/bin/env bash
# The host's commands reach the add-in's placement window: a command that is
# not built yet shows the box "Command Not Implemented In This Release" with
# its id and description, with or without a board (whose absence the board
# import reports first); a name that is no command shows nothing and the run
# goes on; it ends the run with exit code 2 once every action is done,
# which standard error says. The router's trace shows the add-in
# registering at load, its document opened first and closed last.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
# The panel's tree pictures, from the examples.
printf '[Directories]\nBitMap=%s/\n' "$TV_SOURCE_DIR/examples/bitmaps" >"$work/Tarnivelle98.INI"
box='box Qon/Client: Command Not Implemented In This Release / Command Id : Place_Align / Description : Align components / '

# A copy: the add-in keeps its rule file beside the board.
cp "$TV_SOURCE_DIR/examples/demo.board" "$work/demo.board"
for board in "" "$work/demo.board"; do
  set +e
  "$TERVANIC" --windir "$work" --trace --run Place_Align --run No_Such_Command --run place_align $board \
    >"$work/out" 2>"$work/err"
  rc=$?; set -e
  [ "$rc" = 2 ] || { echo "expected exit 2, got $rc"; cat "$work/err"; exit 1; }
  { [ -n "$board" ] || echo "box Qon/Client Error: No PCB is currently open in Client."; printf '%s\n%s\n' "$box" "$box"; } |
    cmp - <(grep '^box ' "$work/out") || { echo "unexpected output:"; cat "$work/out"; exit 1; }
  grep -qxF "tervanic: the add-in did not run No_Such_Command (answer 6)" "$work/err"
  grep -qxF "tervanic: exit code 2: the add-in does not know the command No_Such_Command" "$work/err"

  # Registered once, after the host's modules; the handle of its messages.
  [ "$(grep -c ' Name:TarnVell$' "$work/err")" = 1 ]
  module=$(sed -n 's/^Module 3 Handle:\([0-9]*\) Name:TarnVell$/\1/p' "$work/err")
  [ -n "$module" ] || { echo "TarnVell is not the fourth module:"; cat "$work/err"; exit 1; }
  # Every message to the add-in, with the window it addressed.
  grep '^router: [0-9]* to module '"$module"' \|^router: 2[0-9]* answered' "$work/err" |
    sed -E 's/ to module [0-9]+ window ([1-9][0-9]*)/ to window W/; s/ to module [0-9]+ window 0/ to window 0/' \
    >"$work/traffic"
  cat >"$work/expected" <<'TRAFFIC'
router: 2000 to window 0 "TarnVell"
router: 2000 answered 0
router: 2030 to window W ""
router: 2030 answered 0
router: 2075 to window W ""
router: 2075 answered 0
router: 2040 to window W "Place_Align"
router: 2040 answered 0
router: 2040 to window W "No_Such_Command"
router: 2040 answered 6
router: 2040 to window W "place_align"
router: 2040 answered 0
router: 2120 to window W ""
router: 2120 answered 0
router: 2005 to window W ""
router: 2005 answered 0
TRAFFIC
  cmp "$work/expected" "$work/traffic" || { echo "unexpected traffic:"; cat "$work/traffic"; exit 1; }
  # The commands and the close address the window that the open answered.
  [ "$(grep -o 'to module '"$module"' window [1-9][0-9]*' "$work/err" | sort -u | wc -l)" = 1 ]
done
