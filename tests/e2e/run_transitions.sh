#!/usr/bin/env bash
# Starts the transition demo and clicks its button three times: a dissolve that stays covered
# (the whole window in the cover colour), a dissolve-in (the scene again) and a dissolve out
# and in; the script must report each covered and finished event with the id it passed.
#   run_transitions.sh DEMO XCLOSE DATA
set -euo pipefail
demo="$1"; xclose="$2"; data="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "transitions"

cover="44,40,36"   # palette colour 3
scene="232,221,194" # palette colour 0

mkdir -p "$work/data/gui"
[ -d "$data/gui/fonts" ] && cp -r "$data/gui/fonts" "$work/data/gui/fonts"
start_program "$demo" 300

wait_for_window "Derorariv transitions" '^(demo) button'
read -r _ _ bx by bw bh < <(grep '^(demo) button' "$work/out.txt")
wait_for_frame

click() {
    xdotool mousemove --window "$win" $((bx + bw / 2)) $((by + bh / 2))
    sleep 0.2
    xdotool click 1
}
# The share (per cent) of the window in a colour.
share() {
    xwd -silent -id "$win" > "$work/shot.xwd" || fail "screenshot failed"
    python3 "$here/xwdstats.py" "$work/shot.xwd" > "$work/stats.txt"
    local size n
    size=$(head -n 1 "$work/stats.txt")
    n=$(awk -v c="$1" '$1 == c { print $2 }' "$work/stats.txt")
    echo $(( ${n:-0} * 100 / (${size%x*} * ${size#*x}) ))
}

before=$(share "$scene")
[ "$before" -ge 50 ] || fail "the scene is not shown at the start ($before%)"
click
wait_for_line '^(script) covered 42$' "no covered event for 42"
# Until the next frame has drawn the cover.
end=$((SECONDS + E2E_WAIT)); while before "$end" && [ "$(share "$cover")" != 100 ]; do sleep 0.1; done
[ "$(share "$cover")" = 100 ] || fail "the screen is not covered after the covered event"
click
wait_for_line '^(script) finished 43$' "no finished event for 43"
end=$((SECONDS + E2E_WAIT)); while before "$end" && [ "$(share "$scene")" != "$before" ]; do sleep 0.1; done
[ "$(share "$scene")" = "$before" ] || fail "the screen is not uncovered after the finished event"
click
wait_for_line '^(script) finished 44$' "no finished event for 44"
[ "$(grep -c '^(script) ' "$work/out.txt")" = 4 ] || fail "other transition events than expected"
grep '^(script) ' "$work/out.txt" | tail -n 2 | tr '\n' ' ' | grep -q '^(script) covered 44 (script) finished 44 $' \
    || fail "covered and finished of id 44 not in order"

close_window
grep -q '^(demo) closed' "$work/out.txt" || fail "no closing line"
echo "transitions: ok"
