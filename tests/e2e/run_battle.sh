#!/usr/bin/env bash
# Starts the battle demo at a UI scale: the four windows and the two buttons stand where the
# screen's size puts them, and a screenshot shows the background, the frame strips and the
# windows drawn. C alone leaves the screen as it is; Ctrl+C returns to exploration and the
# windows are gone from the next picture. With BATTLE_SHOTS set, the screenshots are kept there.
#   run_battle.sh SCALE DEMO XCLOSE DATA
set -euo pipefail
scale="$1"; demo="$2"; xclose="$3"; data="$4"
here="$(cd "$(dirname "$0")" && pwd)"
export ALSOFT_DRIVERS=null
source "$here/window_steps.sh"
begin_run "battle x$scale" '^(SpriteManager)'

ln -s "$data" "$work/data"
start_program "$demo" "$scale" 300
wait_for_window "Derorariv battle" '^(demo) rect flee '
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
wait_for_frame 3
s=$scale
read -r W H < <(grep '^(demo) size ' "$work/out.txt" | awk '{print $3, $4}')
rect() { grep "^(demo) rect $1 " "$work/out.txt" | awk '{print $4, $5, $6, $7}'; }
grep -q '^(demo) no ' "$work/out.txt" && fail "a window or button is missing"

shots=0
shot() {
    xwd -silent -id "$win" > "$work/shot.xwd" || fail "screenshot failed"
    shots=$((shots + 1))
    if [ -n "${BATTLE_SHOTS:-}" ]; then mkdir -p "$BATTLE_SHOTS"; cp "$work/shot.xwd" "$BATTLE_SHOTS/battle_x${scale}_$shots.xwd"; fi
}
# "NAME SHARE COLOURS": the per cent of a rectangle's pixels in the clear colour, its colours.
measure() { python3 "$here/xwdrects.py" "$work/shot.xwd" 20,90,140 "$@" | tail -n +2; }

# Where the screen's size puts the windows: b = (W - 800) / 2 and e = H - 600.
b=$(((W - 800) / 2)); e=$((H - 600))
read -r px py pw ph < <(rect player)
read -r ax ay aw ah < <(rect actions)
read -r ox oy ow oh < <(rect opponent)
read -r lx ly lw lh < <(rect log)
[ "$px $py" = "20 20" ] || fail "the party's window is at $px $py"
[ "$ax $ay" = "$((b + 20)) $((e + py + ph + 10))" ] || fail "the actions window is at $ax $ay"
[ "$ox $oy" = "$((W - 20 - ow)) 20" ] || fail "the opponents' window is at $ox $oy"
[ "$lx $ly" = "$((W - 20 - lw - b)) $((e + oy + oh + 10))" ] || fail "the log window is at $lx $ly"
[ "$(rect flee)" = "$ax $((ay + ah + 6)) $pw 38" ] || fail "Flee is at [$(rect flee)]"
[ "$(rect endturn)" = "$ax $((ay + ah + 50)) $pw 38" ] || fail "End turn is at [$(rect endturn)]"

shot
[ "$(python3 "$here/xwdrects.py" "$work/shot.xwd" 0,0,0 | head -n 1)" = "${W}x${H}" ] || fail "the window is not ${W}x${H}"
# Each window and button is drawn (several colours, no clear colour inside); the background
# covers the middle of the screen; the strips run along the top and the left edge.
bgx=$((W / 2 - 320 * s)); bgy=$((H / 2 - 250 * s))
[ "$bgx" -lt 0 ] && bgx=0
[ "$bgy" -lt 0 ] && bgy=0
while read -r name share colours; do
    case "$name" in
    background|top|left) [ "$share" -lt 50 ] || fail "$name: $share% of the clear colour" ;;
    *) [ "$share" = 0 ] || fail "$name shows the clear colour ($share%)" ;;
    esac
    [ "$colours" -ge 2 ] || fail "$name is one flat colour"
done < <(measure player $px $py $pw $ph actions $ax $ay $aw $ah opponent $ox $oy $ow $oh log $lx $ly $lw $lh \
                 flee $(rect flee) endturn $(rect endturn) \
                 background $((W / 2 - 40)) $((H / 2 - 40)) 80 80 top 0 0 "$W" $((3 * s)) left 0 0 $((3 * s)) "$H")

# C alone does nothing.
xdotool key --window "$win" c
sleep 0.5
grep -q '^(demo) back to exploration' "$work/out.txt" && fail "C alone left the battle"
# Ctrl+C leaves: the windows go, the clear colour shows where they stood.
xdotool key --window "$win" ctrl+c
wait_for_line '^(demo) back to exploration' "Ctrl+C did not end the battle"
end=$((SECONDS + E2E_WAIT)); while before "$end"; do
    shot
    share=$(measure player $px $py $pw $ph | awk '{print $2}')
    [ "$share" = 100 ] && break
    sleep 0.1
done
while read -r name share colours; do
    [ "$share" = 100 ] || fail "$name still shows after Ctrl+C ($share% clear)"
done < <(measure player $px $py $pw $ph actions $ax $ay $aw $ah opponent $ox $oy $ow $oh log $lx $ly $lw $lh \
                 flee $(rect flee) endturn $(rect endturn))

close_window
grep -q '^(demo) closed' "$work/out.txt" || fail "no closing line"
echo "battle x$scale: ok"
