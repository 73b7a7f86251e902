#!/usr/bin/env bash
# One script behind the README's two commands.
#   tools/setup.sh play  - install what is missing, build, start the game
#   tools/setup.sh test  - install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-play}"

# What building and playing the game needs: the content generator reads the X fonts through
# FreeType, and the game opens web pages through xdg-open.
packages=(build-essential cmake ninja-build pkg-config libsfml-dev liblua5.2-dev zlib1g-dev libminizip-dev
          libgl1-mesa-dri libfreetype-dev xfonts-base xdg-utils)
# What the tests add: GoogleTest, the benchmarks, a virtual X server and the tools that drive
# it, and clang for the fuzzers.
if [ "$mode" = test ]; then
    packages+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-apps x11-utils clang libclang-rt-dev
               unzip python3)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs=$(nproc)
# Tests run three to a core, at most twelve at once: an end-to-end run spends most of its time
# waiting for the game's timed steps (walks, transitions), and a game that gets a share of a
# core only draws fewer frames while it waits. Twelve sanitizer games fit in memory.
test_jobs=$(( jobs * 3 < 12 ? jobs * 3 : 12 ))
build() { # build folder, extra cmake arguments... [-- targets...]
    local dir="$1"; shift
    local args=() targets=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1"); shift; done
    [ $# -gt 0 ] && { shift; targets=("$@"); }
    # Ninja starts a program's own files while the library it links is still compiling; the
    # makefiles made every program wait for the whole library, and one core idled at the end
    # of each step. A folder configured before keeps the generator it has.
    local generator=()
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S . -B "$dir" ${generator[@]+"${generator[@]}"} -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" >/dev/null
    cmake --build "$dir" -j "$jobs" ${targets[@]+--target "${targets[@]}"}
}
# ctest under a virtual screen; the end-to-end runs start X servers of their own. The software
# renderer draws on the calling thread (LP_NUM_THREADS=0): with many runs side by side its
# worker threads only compete with each other, and cost each run about 40 % more processor
# time.
run_tests() { # build folder, extra ctest arguments...
    local dir="$1"; shift
    LP_NUM_THREADS=0 ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' \
        ctest --test-dir "$dir" --output-on-failure --timeout 600 -j "$test_jobs" "$@"
}
# Line tables are all a failure report needs; full debug information would double the
# compile time of the test builds.
lines_only="-g1 -DNDEBUG"

case "$mode" in
play)
    # Only the game and its content, in a folder of its own, so that a first start does not
    # wait for every test, demo and benchmark to compile.
    build build-play -DDERORARIV_TESTS=OFF -DDERORARIV_BENCH=OFF
    exec ./build-play/derorariv
    ;;
test)
    phase() { echo "== $1 ($(date +%T), $SECONDS s since the start)"; }
    phase "plain build"
    # Only the unit test programs this pass runs: the others run in the sanitizer build, and
    # compiling them twice cost a two-core machine minutes. The benchmarks are not run here,
    # and compiling them cost a two-core machine another half minute.
    build build -DDERORARIV_UNIT_TESTS="content;world" -DDERORARIV_BENCH=OFF \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $lines_only" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $lines_only"
    phase "plain tests"
    # The checks of the generated files (built only here, where the files are generated), the
    # variants labelled "long" (more scales, more broken files, the larger worlds) and the
    # end-to-end flows labelled "plain". The unit tests and the end-to-end flows where memory
    # is handed over or read from outside run once, in the sanitizer build below, with the
    # sanitizers watching: a machine of two cores could afford neither every test twice nor
    # every game under the sanitizers.
    run_tests build -L 'content|long|plain'
    # The other unit tests and end-to-end flows with AddressSanitizer and
    # UndefinedBehaviorSanitizer; the checks of the generated files are built only where the
    # files are generated.
    # This build keeps the assertions (no NDEBUG): the binding template checks after every
    # script call that the method left the stack as it found it, and only here do the unit
    # tests and the end-to-end flows run with that check on.
    phase "sanitizer build"
    build build-asan -DDERORARIV_SANITIZE=ON -DDERORARIV_BENCH=OFF -DDERORARIV_CONTENT=OFF \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"
    phase "sanitizer tests"
    # The leak checker does not follow the thread-local storage of libraries loaded at run time
    # (intercept_tls_get_addr=0): the graphics and audio drivers load and unload theirs, and a
    # stale entry made its own tracer crash at a program's exit ("Tracer caught signal 11").
    # Freed memory stays poisoned until 64 MB more has been freed after it, not the default
    # 256 MB: the game allocates and frees memory every frame, no freed block is handed out
    # again while it waits in the quarantine, and with the default an idle game spent a third
    # more processor time. A use after free in a test is still caught long before.
    # The leak checker passes over memory of the software OpenGL driver only (tools/lsan.supp):
    # a leak of ours ends a test program or a game with a failing status.
    ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0:quarantine_size_mb=64 UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" run_tests build-asan -LE 'long|plain'
    # The suites whose code starts threads (the test files mark them THREAD_SUITE, which gives
    # them the ctest label "threads") and the end-to-end run of a small quick game's world
    # generation, once more with ThreadSanitizer: only the library, the test programs that hold
    # them and the game.
    phase "thread sanitizer build"
    build build-tsan -DDERORARIV_TSAN=ON -DDERORARIV_BENCH=OFF -DDERORARIV_CONTENT=OFF \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 $lines_only" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 $lines_only" \
        -- thread_checks
    phase "thread sanitizer tests"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp" \
        run_tests build-tsan -L threads
    # The fuzzers (clang, libFuzzer) for a short fixed time each. The save-game fuzzer works in
    # its own temporary folder, so the corpus and artifact paths are absolute.
    phase "fuzz build"
    build build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDERORARIV_FUZZ=ON \
        -DDERORARIV_TESTS=OFF -DDERORARIV_BENCH=OFF -DDERORARIV_CONTENT=OFF \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 $lines_only" -- fuzzers
    phase "fuzzing"
    corpus="$PWD/build-fuzz/corpus"
    python3 fuzz/make_seeds.py "$corpus"
    # The layout-file fuzzer, the same way, seeded with a few well-formed layouts.
    layouts="$PWD/build-fuzz/layout-corpus"
    mkdir -p "$layouts"
    for seed in fuzz/layout_seeds/*.gui; do
        { printf '\001'; cat "$seed"; } > "$layouts/$(basename "$seed")"
    done
    # The tile-file fuzzer, seeded with a few well-formed tile and goods records.
    tiles="$PWD/build-fuzz/tile-corpus"
    python3 fuzz/make_tile_seeds.py "$tiles"
    # The inventory record fuzzer, seeded with a few well-formed records.
    inventories="$PWD/build-fuzz/inventory-corpus"
    python3 fuzz/make_inventory_seeds.py "$inventories"
    # Each fuzzer is one process: they run side by side, and any one failing fails the run.
    fuzz() { # target, artifact prefix, corpus
        ./build-fuzz/"$1" -max_total_time=30 -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$PWD/build-fuzz/$2" "$3"
    }
    pids=()
    fuzz SaveGameFuzz "" "$corpus" & pids+=($!)
    fuzz LayoutFuzz layout- "$layouts" & pids+=($!)
    fuzz TileRecordFuzz tile- "$tiles" & pids+=($!)
    fuzz InventoryFuzz inventory- "$inventories" & pids+=($!)
    for pid in "${pids[@]}"; do wait "$pid"; done
    phase "done"
    ;;
*)
    echo "usage: tools/setup.sh play|test" >&2
    exit 2
    ;;
esac
