#!/usr/bin/env bash
# Opens the fixture island's save from the title screen's "Load game" at 1280 x 720 and scale 2
# with the music off, and uses the settings and help menus of the local map as a player would:
# Settings -> Music opens the jukebox, whose mute button turns the music on; Settings -> Scroll
# speed opens its window, whose "+" raises the step from 4 to 8; Help -> About opens the about
# window. Each window closes with its own button; the settings reach conf.dat at exit.
#   run_settings.sh GAME XCLOSE DATA ISLAND_SAVE
set -euo pipefail
game="$1"; xclose="$2"; data="$3"; island="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "settings" '^(SpriteManager)\|^(SoundManager)'

cp -r "$data" "$work/data"
rm -rf "$work/data/savegames"
mkdir -p "$work/data/savegames"
cp "$island" "$work/data/savegames/$(basename "$island")"
printf '%s\n' fullscreen=no width=1280 height=720 scale=2 fpslimit=yes lang=en music=no sfx=no \
    notifications=yes welcomeshown=yes viewfollow=yes mousemapscroll=no mouseinvscroll=yes \
    scrollspeed=4 warmcolors=no pal=0 > "$work/data/conf.dat"
w=1280; h=720; s=2
cream="232,221,194"

shot() { # NAME [X Y W H]: colour counts of the window or of a rectangle of it
    xwd -silent -id "$win" > "$work/$1.xwd" || fail "screenshot failed"
    python3 "$here/xwdstats.py" "$work/$1.xwd" "${@:2}" > "$work/$1.txt"
}
share_of() { # NAME R,G,B
    awk -v c="$2" 'NR == 1 {next} {total += $2} $1 == c {n = $2} END {print total ? int(100 * n / total) : 0}' "$work/$1.txt"
}
park_mouse() { xdotool mousemove --window "$win" $((w - 40)) $((h / 2)); sleep 0.3; }
# Waits until the rectangle is (with "open") or is no longer (with "closed") mostly the
# windows' light colour.
wait_for_window_state() { # open|closed WHAT X Y W H
    local share=0
    local end=$((SECONDS + E2E_WAIT)); while before "$end"; do
        shot state "${@:3}"
        share=$(share_of state "$cream")
        [ "$1" = open ] && [ "$share" -ge 50 ] && return 0
        [ "$1" = closed ] && [ "$share" -lt 50 ] && return 0
        sleep 0.1
    done
    fail "$2 ($share% light)"
}

start_program "$game"
wait_for_window "Derorariv" "^Mainmenu init$"
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"

# The title menu after the curtain, then "Load game", the save's row and its load button.
nx=$((w / 2 - 156)); ny=$((h * 8 / 10 - 232 + 10))
end=$((SECONDS + E2E_WAIT)); while before "$end"; do
    shot menu "$nx" "$ny" 312 232
    [ "$(share_of menu "$cream")" -ge 40 ] && break
    sleep 0.25
done
[ "$(share_of menu "$cream")" -ge 40 ] || fail "no title menu"
click_and_wait $((w / 2)) $((ny + 35 * s + 19))
lx=$(((w - 240 * s) / 2)); ly=$(((h - 196 * s) / 2))
wait_for_window_state open "\"Load game\" opened no load window" "$lx" "$ly" $((240 * s)) $((196 * s))
click_and_wait $((lx + 12 * s + 40)) $((ly + 24 * s + 12))
click_and_wait $((lx + (12 + 50) * s)) $((ly + (168 + 9) * s)) '^Game restored!$'
park_mouse

# The menu bar's titles, found as the runs of light letters along the bar (it ends before the
# side panel): "File Settings
# View Party Actions Inventory Help"; the gaps between two titles are wider than any between
# two letters.
end=$((SECONDS + E2E_WAIT)); while before "$end"; do
    xwd -silent -id "$win" > "$work/bar.xwd" || fail "screenshot failed"
    titles=$(python3 - "$work/bar.xwd" "$cream" $((3 * s)) $((9 * s)) $((w - 98 * s)) <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
f = struct.unpack(">25I", data[:100])
width, order, bpl, offset = f[4], f[7], f[12], f[0] + f[19] * 12
want = tuple(int(v) for v in sys.argv[2].split(","))
top, bottom, width = int(sys.argv[3]), int(sys.argv[4]), min(width, int(sys.argv[5]))
def colour(x, y):
    p = data[offset + y * bpl + x * 4: offset + y * bpl + x * 4 + 4]
    return (p[2], p[1], p[0]) if order == 0 else (p[1], p[2], p[3])
lit = [any(colour(x, y) == want for y in range(top, bottom)) for x in range(width)]
runs, start, last = [], None, None
for x, on in enumerate(lit):
    if not on:
        continue
    if start is None or x - last > 8:
        if start is not None:
            runs.append((start, last))
        start = x
    last = x
if start is not None:
    runs.append((start, last))
print(" ".join("%d" % a for a, _ in runs))
PY
)
    # Two shots in a row must agree: a frame caught while the loaded map still settles can
    # show seven runs that are not the seven titles.
    [ "$(wc -w <<< "$titles")" = 7 ] && [ "$titles" = "${previous_titles:-}" ] && break
    previous_titles="$titles"
    sleep 0.3
done
read -r _ settings_x _ _ _ _ help_x <<< "$titles" || true
[ "$(wc -w <<< "$titles")" = 7 ] || fail "the menu bar does not show seven titles: [$titles]"
# A row of an open menu: the menu opens 14 units below the bar, its rows 13 units high.
row_y() { echo $((14 * s + s + 13 * s * $1 + 6 * s)); }
# A busy game may take a click late: the row is clicked once the menu shows below its title
# (the title clicked again if it never does).
choose() { # TITLE_X ROW
    local rows="$1 $((14 * s)) $((60 * s)) $((13 * s * 3))" attempt
    for attempt in 1 2 3; do
        xwd -silent -id "$win" > "$work/premenu.xwd"
        click_and_wait $(($1 + 4)) $((6 * s))
        # shellcheck disable=SC2086
        python3 "$here/xwddiff.py" --until-changed "$win" "$work/premenu.xwd" "$work/menu.xwd" $rows && break
        [ "$attempt" = 3 ] && fail "the menu under the title at $1 did not open"
    done
    click_and_wait $(($1 + 10)) "$(row_y "$2")"
    park_mouse
}

# Settings -> Music: the jukebox in the middle of the view (the view is the window less the
# side panel); the music is off, so the mute button shows the "unmute" picture.
view_w=$((w - 97 * s))
jw=$((208 * s)); jh=$((232 * s))
jx=$(((view_w - jw) / 2 / 2 * 2)); jy=$(((h / 6 + h / 3 - jh / 2) / 2 * 2))
choose "$settings_x" 1
wait_for_window_state open "Settings -> Music opened no jukebox" "$jx" "$jy" "$jw" "$jh"
mute="$((jx + 12 * s)) $((jy + 190 * s)) $((21 * s)) $((19 * s))"
xwd -silent -id "$win" > "$work/muted.xwd"
click_and_wait $((jx + 12 * s + 10 * s)) $((jy + 190 * s + 9 * s))
park_mouse
end=$((SECONDS + E2E_WAIT)); while before "$end"; do
    xwd -silent -id "$win" > "$work/unmuted.xwd"
    # shellcheck disable=SC2086
    [ "$(python3 "$here/xwddiff.py" "$work/muted.xwd" "$work/unmuted.xwd" $mute)" -gt 0 ] && break
    sleep 0.1
done
# shellcheck disable=SC2086
[ "$(python3 "$here/xwddiff.py" "$work/muted.xwd" "$work/unmuted.xwd" $mute)" -gt 0 ] ||
    fail "the mute button kept its picture"
click_and_wait $((jx + jw / 2)) $((jy + jh - 13 * s + 9 * s))
park_mouse
wait_for_window_state closed "the jukebox did not close" "$jx" "$jy" "$jw" "$jh"

# Settings -> Scroll speed: its window of 330 x 130 pixels; "+" once, then its close button.
sw=330; sh=130
sx=$(((view_w - sw) / 2 / 2 * 2)); sy=$(((h / 6 + h / 3 - sh / 2) / 2 * 2))
choose "$settings_x" 0
wait_for_window_state open "Settings -> Scroll speed opened no window" "$sx" "$sy" "$sw" "$sh"
click_and_wait $((sx + sw - 57 * s + 10 * s)) $((sy + 25 * s + 9 * s))
click_and_wait $((sx + sw / 2)) $((sy + sh - 13 * s + 9 * s))
park_mouse
wait_for_window_state closed "the scroll-speed window did not close" "$sx" "$sy" "$sw" "$sh"

# Help -> About.
aw=$((200 * s)); ah=$((220 * s))
ax=$(((view_w - aw) / 2 / 2 * 2)); ay=$(((h / 6 + h / 3 - ah / 2) / 2 * 2))
# A slow game may lose the row's click while its menu is still opening: the row is clicked
# again while the menu still shows, the menu chosen again once it has closed.
choose "$help_x" 0
end=$((SECONDS + E2E_WAIT)); while before "$end"; do
    shot state "$ax" "$ay" "$aw" "$ah"
    [ "$(share_of state "$cream")" -ge 50 ] && break
    sleep 2
    shot state "$ax" "$ay" "$aw" "$ah"
    [ "$(share_of state "$cream")" -ge 50 ] && break
    xwd -silent -id "$win" > "$work/now.xwd"
    # shellcheck disable=SC2086
    if [ "$(python3 "$here/xwddiff.py" "$work/premenu.xwd" "$work/now.xwd" "$help_x" $((14 * s)) $((60 * s)) $((13 * s * 3)))" -gt 200 ]; then
        click_and_wait $((help_x + 10)) "$(row_y 0)"
        park_mouse
    else
        choose "$help_x" 0
    fi
done
wait_for_window_state open "Help -> About opened no window (menu titles at $titles)" "$ax" "$ay" "$aw" "$ah"
click_and_wait $((ax + aw / 2)) $((ay + ah - 13 * s + 9 * s))
park_mouse
wait_for_window_state closed "the about window did not close" "$ax" "$ay" "$aw" "$ah"

close_window
grep -q '^scrollspeed=8$' "$work/data/conf.dat" || fail "the scroll step did not reach conf.dat: $(tr '\n' ' ' < "$work/data/conf.dat")"
grep -q '^music=yes$' "$work/data/conf.dat" || fail "the music setting did not reach conf.dat"
echo "settings: ok"
