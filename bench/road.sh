#!/usr/bin/env bash
# The whole run of tervanic on a generated board as a user makes it: large
# and small parts ticked, Auto_Place, Update_PCB, save. Prints the time of
# the whole run with standard output to a pipe (the least of RUNS runs),
# then the time of each phase, taken from the output lines of a run on a
# terminal, where each line comes out as it is written.
#
# usage: bench/road.sh BUILD_DIR [COMPONENTS [RUNS]]
set -euo pipefail
build=${1:?usage: bench/road.sh BUILD_DIR [COMPONENTS [RUNS]]}
components=${2:-10000}
runs=${3:-3}
tervanic=$build/bin/tervanic
boardgen=$build/bin/tv-boardgen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$boardgen" "$components" "$work/board.board" 1
printf 'dialog TAutoPlaceMenu cbDiscrete=1 ok\nrun Auto_Place\nrun Update_PCB\n' >"$work/road.tvs"
mkdir "$work/windir"
command=("$tervanic" --windir "$work/windir" --script "$work/road.tvs" --save "$work/saved.board" "$work/board.board")

# The peak memory too, where GNU time is there to tell it.
measure=()
[[ -x /usr/bin/time ]] && measure=(/usr/bin/time -f %M -o "$work/peak")
best=
for ((i = 0; i < runs; i++)); do
  start=$(date +%s.%N)
  "${measure[@]}" "${command[@]}" 2>"$work/err" | cat >"$work/out"
  end=$(date +%s.%N)
  took=$(echo "$end - $start" | bc)
  if [[ -z $best ]] || (($(echo "$took < $best" | bc))); then best=$took; fi
done
printf 'whole run, stdout to a pipe (least of %d): %.3f s, %d lines\n' "$runs" "$best" "$(wc -l <"$work/out")"
[[ -s $work/peak ]] && printf 'peak memory of the last run: %d MB\n' "$(($(tail -1 "$work/peak") / 1024))"

# Each phase from the line that starts it to the line that starts the next.
printf -v quoted '%q ' "${command[@]}"
script -qfec "$quoted 2>/dev/null" /dev/null | perl -MTime::HiRes=time -ne '
  BEGIN { $t0 = time; @marks = (
    ["import", qr/^status 4: Transfer Database/],
    ["initialisation", qr/^status 2: Initialisation/],
    ["placement", qr/^status 4: Placing components/],
    ["rule check", qr/^progress Check DRC/],
    ["write-back", qr/^status 4: Updating PCB/],
    ["save and close", qr/^box .*PCB has been updated/]);
    $name = "start"; $from = $t0; }
  s/\r?\n$//;
  if (@marks && /$marks[0][1]/ && ($marks[0][0] ne "rule check" || $name eq "placement")) {
    $now = time; push @rows, [$name, $now - $from]; $from = $now; $name = $marks[0][0]; shift @marks;
  }
  END { $now = time; push @rows, [$name, $now - $from];
    printf "%-16s %8.3f s\n", @$_ for @rows; printf "%-16s %8.3f s (on a terminal)\n", "whole run", $now - $t0; }'
