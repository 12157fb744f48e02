#!/usr/bin/env bash
# The windows on a real display, driven as a person drives them: under an
# Xvfb of its own, with xdotool. Run 1 drags U4 in Place_Move, runs
# Auto_Place from the host's command bar and answers its options dialog
# with the mouse, compares a screen grab of the placement window pixel for
# pixel with the host's --snapshot of the same state, then closes the main
# window with the window manager's close message: the close query asks,
# Enter answers Yes, and the saved board is the one that the same actions
# give in a scripted run (U4 stays where it was dropped). Run 2
# operates the panel (view, row, Place), presses Escape during Auto_Place
# and closes the document's own window.
set -euo pipefail
work="$TV_WORK_DIR"; rm -rf "$work"; mkdir -p "$work"
printf '[Directories]\nBitMap=%s/\n' "$TV_SOURCE_DIR/examples/bitmaps" >"$work/Tarnivelle98.INI"
printf '[Autoclasse]\nStartUp=0\n' >>"$work/Tarnivelle98.INI"
mkdir -p "$work/src"; cp "$TV_SOURCE_DIR/examples/demo.board" "$work/src/"
demo="$work/src/demo.board"
install="$(dirname "$TERVANIC")/../lib/TarnVell.ins"
for tool in xdotool xwd xwdtopnm pngtopnm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
done

# Without an X server --display runs headless, with the same output.
"$TERVANIC" --windir "$work" --run Redraw "$demo" >"$work/headless.out" 2>/dev/null
env -u DISPLAY "$TERVANIC" --windir "$work" --display --run Redraw "$demo" >"$work/nodisplay.out" 2>"$work/err"
cmp "$work/headless.out" "$work/nodisplay.out"
grep -qF -- "--display: DISPLAY is not set; the run goes on without a display" "$work/err"

# An X server of our own, on a display number that it picks itself.
if ! command -v Xvfb >/dev/null; then echo "SKIPPED: Xvfb is not installed"; exit 0; fi
tv=""
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  [ -n "$tv" ] && kill "$tv" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then echo "SKIPPED: Xvfb cannot start: $(tr '\n' ' ' <"$work/xvfb.log")"; exit 0; fi
export DISPLAY=":$(cat "$work/display")"

fail() { echo "$*"; echo "--- output:"; cat "$work/out"; echo "--- errors:"; cat "$work/err"; exit 1; }
# Waits until the run's output has a line matching the pattern (N times).
wait_line() {
  local n="${2:-1}"
  for _ in $(seq 300); do
    [ "$(grep -c -- "$1" "$work/out" || true)" -ge "$n" ] && return 0
    kill -0 "$tv" 2>/dev/null || fail "tervanic ended while waiting for: $1"
    sleep 0.1
  done
  fail "no line: $1"
}
# Waits until the output has not grown for half a second.
settle() {
  local before=-1 now
  for _ in $(seq 100); do
    now=$(wc -c <"$work/out")
    [ "$now" = "$before" ] && return 0
    before=$now
    sleep 0.5
  done
}
# The window with exactly this caption, once it is shown.
window() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# The y of a command's row in the host's command bar (rows of 13 pixels).
row() { echo $((30 + 2 + ($(grep -n "^$1|" "$install" | cut -d: -f1) - 1) * 13 + 6)); }
start() {
  "$TERVANIC" --windir "$work" --display "$@" "$demo" >"$work/out" 2>"$work/err" &
  tv=$!
  main=$(window "Tervanic - $demo")
  placement=$(window TARNIVEL1)
  [ -n "$main" ] && [ -n "$placement" ] || fail "the host's windows did not open"
  wait_line "^status 2: Database transfered"
}
finish() {
  local rc=0
  wait "$tv" || rc=$?
  tv=""
  [ "$rc" = 0 ] || fail "tervanic ended with $rc"
}

# ---- run 1
start --save "$work/saved.board" --snapshot "$work/snapshot.png"
# Place_Move from the command bar; U4 is picked at (600, 140) of the
# placement window, dragged 20 pixels to the right and dropped there.
click "$main" 100 "$(row Place_Move)"
settle
xdotool mousemove --window "$placement" 10 10
sleep 0.2
xdotool mousemove --window "$placement" 600 140
wait_line "^status 4: Move/Splash Mode : Select a component"
click "$placement" 600 140
wait_line "Ref: U4 (SOIC8) 0 Top , Choose new position"
for x in 605 610 615 620; do xdotool mousemove --window "$placement" "$x" 140; sleep 0.05; done
click "$placement" 620 140
settle
# Auto_Place from the command bar; the options dialog is answered with the
# mouse: tick Small, then Place.
checks=$(grep -c '^progress Check DRC' "$work/out")
click "$main" 100 "$(row Auto_Place)"
dialog=$(window "Auto Place options")
[ -n "$dialog" ] || fail "no options dialog"
sleep 0.5  # its values are set as it opens
click "$dialog" 22 58
sleep 0.2
click "$dialog" 213 212
wait_line "^status 4: Placing components"
# The placement ends with the rule check.
wait_line "^progress Check DRC 0/100" $((checks + 1))
settle
xdotool mousemove --window "$main" 5 5
settle
# What the server shows is what the host paints.
xwd -silent -id "$placement" | xwdtopnm 2>/dev/null >"$work/grab.ppm"
# The main window's close button: the close query offers the write-back,
# and Enter answers its default button, Yes.
"$TV_WM_CLOSE" "$main"
[ -n "$(window Confirm)" ] || fail "the close query asked nothing"
xdotool key Return
# The write-back tells that it is done.
[ -n "$(window "Qon/Client Information")" ] || fail "no box after the write-back"
xdotool key Return
finish
grep -qxF "box Confirm: Do you want to update the PCB" "$work/out" || fail "no question in the output"
grep -qxF "status 4: PCB has been updated" "$work/out" || fail "nothing was written back"
cmp "$TV_SOURCE_DIR/tests/e2e/expected/display-placed.board" "$work/saved.board" || fail "unexpected board"
# The document window lies one pixel beyond each side of its frame, so the
# screen shows all of it but its outer ring.
read -r width height < <(sed -n 2p "$work/grab.ppm")
pngtopnm "$work/snapshot.png" | pnmcut -left 1 -top 1 -width "$width" -height "$height" >"$work/snapshot.ppm"
cmp "$work/snapshot.ppm" "$work/grab.ppm" || fail "the screen shows other pixels than the snapshot"

# ---- run 2, on a generated board of 2,000 parts, whose placement lasts
# long enough to be stopped
"$(dirname "$TERVANIC")/tv-boardgen" 2000 "$demo"
start
# The panel: its view is chosen from the combo box's list, a row of the
# grid is selected, and Place places that component.
panel_x=304
click "$main" $((panel_x + 80)) 43
sleep 0.5
xdotool mousemove 360 73 click 1
wait_line "^status 2: Updating Panel" 2
settle
click "$main" $((panel_x + 50)) 140
settle
click "$main" $((panel_x + 30)) 360
settle
# Escape while Auto_Place runs stops it before every part is placed.
click "$main" 100 "$(row Auto_Place)"
dialog=$(window "Auto Place options")
sleep 0.5  # its values are set as it opens
click "$dialog" 22 58
sleep 0.2
click "$dialog" 213 212
wait_line "^status 4: Placing : "
xdotool mousemove --window "$placement" 400 300 key Escape
settle
escaped=$(grep '^status 4: Placing : ' "$work/out" | sort -u | wc -l)
[ "$escaped" -lt 2000 ] || fail "Escape did not stop Auto_Place"
# The placement window's close button closes the document (No to the
# write-back, with Escape, where the close query offers it); then Quit.
"$TV_WM_CLOSE" "$placement"
if timeout 3 xdotool search --sync --onlyvisible --name '^Confirm$' >/dev/null; then xdotool key Escape; fi
settle
[ -z "$(xdotool search --onlyvisible --name '^TARNIVEL1$')" ] || fail "the document's window is still open"
click "$main" 310 14  # Quit
finish
exit 0
