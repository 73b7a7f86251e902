#!/usr/bin/env bash
# Starts the real game from a copy of data/, finds its window, takes a screenshot, closes it
# the way a player does and checks what it printed and wrote back.
#   run_game.sh CASE GAME XCLOSE DATA
set -euo pipefail
case_name="$1"; game="$2"; xclose="$3"; data="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "$case_name"

cp -r "$data" "$work/data"
rm -rf "$work/data/savegames"
conf="$work/data/conf.dat"
case "$case_name" in
startup)
    printf '// settings\nfullscreen=no\nwidth=0\nheight=0\nscale=2\nfpslimit=yes\nlang=en\nsfx=yes\n' > "$conf"
    ;;
missing_config)
    rm -f "$conf"
    ;;
garbled_config)
    head -c 600 /dev/urandom | tr -d '=' > "$conf"
    ;;
missing_images)
    rm -f "$work/data/gui/appicon.png" "$work/data/gui/loading.png"
    ;;
broken_startup_script)
    printf 'this is not lua (\n' > "$work/data/scripts/startup.lua"
    ;;
endless_startup_script)
    printf 'while true do end\n' > "$work/data/scripts/startup.lua"
    ;;
broken_data_files)
    for file in interfaces/newgame.gui gui/fonts/normal.dat localization/en/strings.dat; do
        head -c 2000 /dev/urandom > "$work/data/$file"
    done
    ;;
esac

mkdir -p "$work/data/savegames/current"
echo stale > "$work/data/savegames/current/leftover.dat"

start_program "$game"

wait_for_window "Derorariv"
[ "$case_name" = broken_data_files ] && wait_for_line '^Mainmenu: no title menu' "no line for the missing title menu"

# The screenshot once a frame has drawn the background, and (but with the images missing) the
# loading picture or the title over it: the very first frame shows the background alone.
end=$((SECONDS + E2E_WAIT)); while before "$end"; do
    xwd -silent -id "$win" > "$work/shot.xwd" || fail "screenshot failed"
    python3 "$here/xwdstats.py" "$work/shot.xwd" > "$work/stats.txt"
    if grep -q '^44,40,36 ' "$work/stats.txt"; then
        [ "$case_name" = missing_images ] && break
        [ "$(($(wc -l < "$work/stats.txt") - 1))" -ge 3 ] && break
    fi
    sleep 0.1
done
size=$(head -n 1 "$work/stats.txt")
colours=$(($(wc -l < "$work/stats.txt") - 1))

desktop=$(xdpyinfo | awk '/dimensions:/ {print $2}')
dw=${desktop%x*}; dh=${desktop#*x}
ew=$([ "$dw" -le 1280 ] && echo 800 || echo 1280)
eh=$([ "$dh" -le 720 ] && echo 600 || echo 720)
[ "$size" = "${ew}x${eh}" ] || fail "window is $size, expected ${ew}x${eh} on a ${desktop} desktop"
# The background is the summer palette's darkest colour.
grep -q '^44,40,36 ' "$work/stats.txt" || fail "background colour missing: $(head -n 3 "$work/stats.txt")"
# Once loading has finished the game is in the main menu, whose scene draws over the plain
# background; before that the loading picture shows.
if [ "$case_name" = missing_images ] || grep -q '^STATE_MAIN_MENU$' "$work/out.txt"; then
    [ "$colours" -ge 1 ] || fail "blank screenshot"
else
    [ "$colours" -ge 3 ] || fail "the loading picture is not on screen ($colours colours)"
fi

close_window

# A first run writes every setting with its default, the window size it chose filled in.
check_defaults_written() {
    expected=$(printf '%s\n' fullscreen=no width=$ew height=$eh scale=2 fpslimit=yes lang=en \
        music=yes sfx=yes notifications=yes welcomeshown=yes viewfollow=yes mousemapscroll=no \
        mouseinvscroll=yes scrollspeed=8 warmcolors=no pal=0)
    [ "$(cat "$conf")" = "$expected" ] || fail "conf.dat written back as: $(tr '\n' ' ' < "$conf")"
}

[ -e "$work/data/savegames/current/leftover.dat" ] && fail "the scratch folder was not emptied"
grep -q '^STATE_MAIN_MENU$' "$work/out.txt" || fail "the game never reached the main menu"
out="$work/out.txt"
# The script host starts the scripts whatever they hold.
grep -q '^Init global state \.\.\.$' "$out" || fail "the script state was not set up"
grep -q "^$(printf '\t')OK!$" "$out" || fail "the script set-up did not finish"
case "$case_name" in
startup)
    grep -q "^$(printf '\t')scripts/states.lua$" "$out" || fail "startup.lua did not load the state scripts"
    expected=$(printf 'fullscreen=no\nwidth=%s\nheight=%s\nscale=2\nfpslimit=yes\nlang=en\nsfx=yes\n' "$ew" "$eh")
    [ "$(cat "$conf")" = "$expected" ] || fail "conf.dat written back as: $(cat "$conf")"
    ;;
missing_config)
    grep -q '^(Config) cannot read data/conf.dat' "$out" || fail "no diagnostic for the missing configuration"
    check_defaults_written
    ;;
garbled_config)
    grep -q '^(Config) data/conf.dat holds no known setting' "$out" || fail "no diagnostic for the garbled configuration"
    check_defaults_written
    ;;
missing_images)
    [ "$(grep -c 'appicon.png' "$out")" = 1 ] || fail "expected one line for the missing icon"
    [ "$(grep -c 'loading.png' "$out")" = 1 ] || fail "expected one line for the missing loading picture"
    ;;
broken_startup_script)
    grep -q "startup.lua:1:" "$out" || fail "no line for the broken start-up script"
    ;;
endless_startup_script)
    [ "$(grep -c 'startup.lua:1: script stopped: it ran past its budget' "$out")" = 1 ] ||
        fail "expected one line for the start-up script stopped by its budget"
    ;;
broken_data_files)
    for file in data/interfaces/newgame.gui data/gui/fonts/normal.dat data/localization/en/strings.dat; do
        [ "$(grep -c "$file.*is not text" "$out")" = 1 ] || fail "expected one line refusing $file"
    done
    [ "$(grep -c '^Mainmenu: no title menu' "$out")" = 1 ] || fail "expected one line for the missing title menu"
    ;;
esac
echo "PASS ($case_name)"
