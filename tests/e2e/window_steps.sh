# Steps shared by the end-to-end scripts that start a program with one window. Source it, call
# begin_run, and set $xclose before closing a window.

# Sets up one run: a scratch folder $work, removed at exit with the program killed if it still
# runs; fail(), which prints the program's output (without lines matching HIDE, when given) and
# its errors under LABEL; leak checking off, since the software GL driver's allocations cannot be
# attributed.
begin_run() { # LABEL [HIDE]
    run_label="$1"
    run_hide="${2:-}"
    work="$(mktemp -d)"
    trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

fail() {
    echo "FAIL ($run_label): $*"
    echo "--- output:"
    if [ -n "$run_hide" ]; then grep -v "$run_hide" "$work/out.txt" 2>/dev/null || true
    else cat "$work/out.txt" 2>/dev/null || true; fi
    echo "--- errors:"
    cat "$work/err.txt" 2>/dev/null || true
    exit 1
}

# Starts a program in $work; its output goes to $work/out.txt and $work/err.txt; sets $pid.
start_program() { # PROGRAM [ARGUMENTS...]
    (cd "$work" && exec "$@" > "$work/out.txt" 2> "$work/err.txt") &
    pid=$!
}

# Waits until a window with the exact title exists and, when a pattern is given, the program
# has printed a line matching it; sets $win.
wait_for_window() { # TITLE [READY_PATTERN]
    win=""
    for _ in $(seq 1 200); do
        win=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$win" ] && { [ -z "${2:-}" ] || grep -q "$2" "$work/out.txt"; } && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.1
    done
    [ -n "$win" ] || fail "no window titled $1"
}

# Sends the close request to $win as a player's click on the close button would, waits for the
# program to end and checks that it ended well.
close_window() {
    "$xclose" "$win"
    wait_for_end "the close request"
}

# Waits up to ten seconds for the program to end and checks that it ended with status 0.
wait_for_end() { # WHAT ENDED IT
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end after $1"
    wait "$pid" || fail "the program exited with status $? after $1"
    pid=""
}

# Starts a demo in $work with the game's fonts as its only data; its output goes to
# $work/out.txt and $work/err.txt; sets $pid.
start_demo_with_fonts() { # DEMO DATA [ARGUMENTS...]
    local program="$1" source="$2"
    shift 2
    mkdir -p "$work/data/gui"
    [ -d "$source/gui/fonts" ] && cp -r "$source/gui/fonts" "$work/data/gui/fonts"
    start_program "$program" "$@"
}

# A left click at a point of $win, with time for the program to answer it.
click_and_wait() { # X Y
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep 0.5
}
