#!/usr/bin/env bash
# Starts the HUD demo at a UI scale and checks a screenshot: the side column's panels and the
# bottom buttons at the rectangles the layout gives them, drawn over the column's background,
# and an empty map beside them. Then opens and closes menus of the bar and presses the end-turn
# button with real clicks. With HUD_SHOTS set, the screenshots are kept in that folder.
#   run_hud.sh SCALE DEMO XCLOSE DATA
set -euo pipefail
scale="$1"; demo="$2"; xclose="$3"; data="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "hud x$scale" '^(SpriteManager)'

ln -s "$data" "$work/data"
start_program "$demo" "$scale" 300
wait_for_window "Derorariv HUD" '^(demo) rect title19 '
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
wait_for_frame
s=$scale
read -r W H < <(grep '^(demo) size ' "$work/out.txt" | awk '{print $3, $4}')
rect() { grep "^(demo) rect $1 " "$work/out.txt" | awk '{print $4, $5, $6, $7}'; }

shots=0
shot() {
    xwd -silent -id "$win" > "$work/shot.xwd" || fail "screenshot failed"
    shots=$((shots + 1))
    if [ -n "${HUD_SHOTS:-}" ]; then mkdir -p "$HUD_SHOTS"; cp "$work/shot.xwd" "$HUD_SHOTS/hud_x${scale}_$shots.xwd"; fi
}
# "NAME SHARE COLOURS" for rectangles: the per cent of pixels in the map colour, the colours.
measure() { python3 "$here/xwdrects.py" "$work/shot.xwd" 20,90,140 "$@" | tail -n +2; }
map_share() { measure r "$@" | awk '{print $2}'; }
colours_in() { measure r "$@" | awk '{print $3}'; }

# Where the layout puts the parts for this window.
expect_rect() { # NAME X Y W H
    local got
    got=$(rect "$1")
    [ "$got" = "$2 $3 $4 $5" ] || fail "$1 is at [$got], expected [$2 $3 $4 $5]"
}
expect_rect seasonHeader $((W - 96 * s)) $s $((95 * s)) $((28 * s))
expect_rect playerPanel $((W - 96 * s)) $((30 * s)) $((95 * s)) $((204 * s))
expect_rect inventoryPanel $((W - 96 * s)) $((235 * s)) $((95 * s)) $((48 * s))
expect_rect endTurnButton $((W - 96 * s)) $((H - 16 * s)) $((77 * s)) $((15 * s))
expect_rect endExpeditionButton $((W - 18 * s)) $((H - 16 * s)) $((17 * s)) $((15 * s))
expect_rect menuBar 0 0 $((W - 98 * s)) $((13 * s))
expect_rect gearPanel $((W - 96 * s)) $((284 * s)) $((95 * s)) $((13 * s))
gap=$((H - 16 * s - 297 * s - s))
expect_rect filler $((W - 96 * s)) $((298 * s)) $((95 * s)) $((gap - s))

shot
[ "$(python3 "$here/xwdrects.py" "$work/shot.xwd" 0,0,0 | head -n 1)" = "${W}x${H}" ] || fail "the window is not ${W}x${H}"
# No map shows in the side column; each panel and button is drawn with its pictures and texts;
# the player panel shows the member in its upper half; the map area beside the column is empty.
args=(column $((W - 97 * s)) 0 $((97 * s)) "$H")
for part in seasonHeader playerPanel inventoryPanel gearPanel filler endTurnButton endExpeditionButton menuBar; do
    args+=("$part" $(rect $part))
done
read -r x y w h < <(rect playerPanel)
args+=(member "$x" "$y" "$w" $((h / 2)) map 10 $((20 * s)) $((W - 97 * s - 30)) $((H - 60 * s)))
while read -r name share colours; do
    case "$name" in
    column) [ "$share" = 0 ] || fail "the map shows through the side column" ;;
    member) [ "$colours" -ge 4 ] || fail "the player panel shows no member" ;;
    map) [ "$share" -ge 99 ] || fail "the map area is not empty ($share%)" ;;
    *) [ "$share" = 0 ] || fail "$name is not drawn over its whole rectangle"
       [ "$colours" -ge 3 ] || fail "$name shows fewer than three colours" ;;
    esac
done < <(measure "${args[@]}")

events() { grep -c "$1" "$work/out.txt" || true; }
center_of() { read -r x y w h < <(rect "$1"); echo $((x + w / 2)) $((y + h / 2)); }

# The File menu: its title opens it below the bar; the title again closes it.
read -r cx cy < <(center_of title13)
click_and_wait "$cx" "$cy" '^(demo) menu 13 open '
line=$(grep '^(demo) menu 13 open ' "$work/out.txt" | tail -n 1)
[ -n "$line" ] || fail "the File menu did not open"
read -r _ _ _ _ mx my mw mh <<< "$line"
[ "$my" = $((14 * s)) ] || fail "the File menu opened at y $my"
# Until a frame has drawn it.
end=$((SECONDS + E2E_WAIT))
while shot && before "$end" &&
    ! { [ "$(map_share "$mx" "$my" "$mw" "$mh")" = 0 ] && [ "$(colours_in "$mx" "$my" "$mw" "$mh")" -ge 3 ]; }; do
    sleep 0.1
done
[ "$(map_share "$mx" "$my" "$mw" "$mh")" = 0 ] || fail "the open File menu is not drawn"
[ "$(colours_in "$mx" "$my" "$mw" "$mh")" -ge 3 ] || fail "the File menu shows no entries"
click_and_wait "$cx" "$cy" '^(demo) menu 13 closed'
[ "$(events '^(demo) menu 13 closed')" = 1 ] || fail "the File menu did not close from its title"
end=$((SECONDS + E2E_WAIT))
while shot && before "$end" && [ "$(map_share "$mx" $((my + 18 * s)) "$mw" $((mh - 20 * s)))" -lt 99 ]; do sleep 0.1; done
# Below the pointer, which still rests on the title.
[ "$(map_share "$mx" $((my + 18 * s)) "$mw" $((mh - 20 * s)))" -ge 99 ] || fail "the closed File menu is still drawn"

# The Help menu opens, and a click on the map closes it.
read -r hx hy < <(center_of title19)
click_and_wait "$hx" "$hy" '^(demo) menu 19 open'
[ "$(events '^(demo) menu 19 open')" = 1 ] || fail "the Help menu did not open"
click_and_wait $((W / 3)) $((H / 2)) '^(demo) menu 19 closed'
[ "$(events '^(demo) menu 19 closed')" = 1 ] || fail "a click on the map did not close the Help menu"

# The party menu lists the members.
read -r px py < <(center_of title20)
click_and_wait "$px" "$py" '^(demo) menu 20 open'
[ "$(events '^(demo) menu 20 open')" = 1 ] || fail "the party menu did not open"
click_and_wait $((W / 3)) $((H / 2)) '^(demo) menu 20 closed'

# The end-turn button reaches the game.
read -r ex ey < <(center_of endTurnButton)
click_and_wait "$ex" "$ey" '^(demo) clicked 99$'
[ "$(events '^(demo) clicked 99$')" = 1 ] || fail "the end-turn click did not reach the game"

close_window
grep -q '^(demo) closed' "$work/out.txt" || fail "no closing line"
echo "hud x$scale: ok"
