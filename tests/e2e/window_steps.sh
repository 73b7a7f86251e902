# Steps shared by the end-to-end scripts that start a program with one window. Source it, call
# begin_run, and set $xclose before closing a window.

# Sets up one run: a scratch folder $work, removed at exit with the program killed if it still
# runs; an X server of the run's own; fail(), which prints the program's output (without lines
# matching HIDE, when given) and its errors under LABEL; leak checking off, since the software GL
# driver's allocations cannot be attributed.
begin_run() { # LABEL [HIDE]
    run_label="$1"
    run_hide="${2:-}"
    work="$(mktemp -d)"
    trap 'end_run' EXIT
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    start_display
}

# How long any one wait lasts before it fails, in seconds: generous, for a slow or busy
# machine; a wait that passes ends as soon as its condition holds.
E2E_WAIT="${E2E_WAIT:-90}"
export E2E_WAIT

# True while the deadline END (in bash's SECONDS) has not passed.
before() { [ "$SECONDS" -lt "$1" ]; }

# Ends what the run started, whatever state it stopped in. The scratch folder (screenshots, the
# program's output, the watchers' counts; not the data copy) is kept to be looked at when the
# run failed, in E2E_KEEP or else e2e-evidence in the current folder, under the run's label;
# with E2E_KEEP set, also when it passed.
end_run() {
    local status=$?
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    if [ "$status" != 0 ] || [ -n "${E2E_KEEP:-}" ]; then
        local keep="${E2E_KEEP:-$(pwd)/e2e-evidence}/${run_label// /_}"
        rm -rf "$keep" && mkdir -p "$keep" &&
            (cd "$work" && find . -mindepth 1 -maxdepth 1 ! -name data -exec cp -r {} "$keep/" \;) 2>/dev/null &&
            [ "$status" != 0 ] && echo "evidence kept in $keep"
    fi
    rm -rf "$work"
}

# Starts an X server on a free display and points $DISPLAY at it. With a screen of its own a
# run neither waits for other runs nor has its windows covered or its keys taken by theirs.
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$work/display" > "$work/xvfb.txt" 2>&1 &
    xvfb_pid=$!
    local number="" end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        number=$(cat "$work/display" 2>/dev/null || true)
        [ -n "$number" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$number" ] || { echo "FAIL ($run_label): no X server: $(cat "$work/xvfb.txt")"; exit 1; }
    export DISPLAY=":$number"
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
    local end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        win=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$win" ] && { [ -z "${2:-}" ] || grep -q "$2" "$work/out.txt"; } && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.1
    done
    [ -n "$win" ] || fail "no window titled $1 within $E2E_WAIT s"
    fail "the window $1 came but no line matched [$2] within $E2E_WAIT s"
}

# Waits until the window shows a drawn frame: at least MIN (default 2) colours in a screenshot.
wait_for_frame() { # [MIN]
    local end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        if xwd -silent -id "$win" > "$work/frame.xwd" 2>/dev/null; then
            [ $(($(python3 "$here/xwdstats.py" "$work/frame.xwd" | wc -l) - 1)) -ge "${1:-2}" ] && return 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "the program ended before it drew"
        sleep 0.1
    done
    fail "the window showed no frame of ${1:-2} colours or more within $E2E_WAIT s"
}

# Sends the close request to $win as a player's click on the close button would, waits for the
# program to end and checks that it ended well.
close_window() {
    "$xclose" "$win"
    wait_for_end "the close request"
}

# Waits for the program to end and checks that it ended with status 0.
wait_for_end() { # WHAT ENDED IT
    local end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end within $E2E_WAIT s after $1"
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

# Waits up to SECONDS (default E2E_WAIT) for a line of the program's output matching PATTERN.
wait_for_line() { # PATTERN WHAT [SECONDS]
    local end=$((SECONDS + ${3:-$E2E_WAIT}))
    while before "$end"; do
        grep -q -- "$1" "$work/out.txt" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting: $2"
        sleep 0.1
    done
    fail "$2 (no line matching [$1] within ${3:-$E2E_WAIT} s)"
}

# Waits until the output holds more lines matching PATTERN than COUNT, the count before an action.
wait_for_more() { # PATTERN COUNT WHAT
    local end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        [ "$(grep -c -- "$1" "$work/out.txt" || true)" -gt "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting: $3"
        sleep 0.1
    done
    fail "$3 (waited $E2E_WAIT s for more than $2 lines matching [$1]; saw $(grep -c -- "$1" "$work/out.txt" || true))"
}

# A left click at a point of $win. With a PATTERN, waits for the program to print one more line
# matching it; without, gives the program a moment to answer.
click_and_wait() { # X Y [PATTERN]
    local before=0
    [ -n "${3:-}" ] && before=$(grep -c -- "$3" "$work/out.txt" || true)
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.2
    xdotool click 1
    if [ -n "${3:-}" ]; then wait_for_more "$3" "$before" "no line matching [$3] after the click"
    else sleep 0.5; fi
}
