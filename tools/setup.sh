#!/usr/bin/env bash
# One script behind the README's two commands.
#   tools/setup.sh play  - install what is missing, build, start the game
#   tools/setup.sh test  - install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-play}"

# What building and playing the game needs: the content generator reads the X fonts through
# FreeType, and the game opens web pages through xdg-open.
packages=(build-essential cmake pkg-config libsfml-dev liblua5.2-dev zlib1g-dev libminizip-dev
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
build() { # build folder, extra cmake arguments...
    local dir="$1"; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "$mode" in
play)
    # Only the game and its content, in a folder of its own, so that a first start does not
    # wait for every test, demo and benchmark to compile.
    build build-play -DDERORARIV_TESTS=OFF -DDERORARIV_BENCH=OFF
    exec ./build-play/derorariv
    ;;
test)
    build build
    export ALSOFT_DRIVERS=null
    xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' ctest --test-dir build --output-on-failure -j "$jobs"
    # The same tests again with AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-asan -DDERORARIV_SANITIZE=ON -DDERORARIV_BENCH=OFF -DDERORARIV_CONTENT=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' ctest --test-dir build-asan --output-on-failure -j "$jobs"
    # The fuzzers (clang, libFuzzer) for a short fixed time each. The save-game fuzzer works in
    # its own temporary folder, so the corpus and artifact paths are absolute.
    build build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDERORARIV_FUZZ=ON \
        -DDERORARIV_TESTS=OFF -DDERORARIV_BENCH=OFF -DDERORARIV_CONTENT=OFF
    corpus="$PWD/build-fuzz/corpus"
    python3 fuzz/make_seeds.py "$corpus"
    ./build-fuzz/SaveGameFuzz -max_total_time=30 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$PWD/build-fuzz/" "$corpus"
    # The layout-file fuzzer, the same way, seeded with a few well-formed layouts.
    layouts="$PWD/build-fuzz/layout-corpus"
    mkdir -p "$layouts"
    for seed in fuzz/layout_seeds/*.gui; do
        { printf '\001'; cat "$seed"; } > "$layouts/$(basename "$seed")"
    done
    ./build-fuzz/LayoutFuzz -max_total_time=30 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$PWD/build-fuzz/layout-" "$layouts"
    ;;
*)
    echo "usage: tools/setup.sh play|test" >&2
    exit 2
    ;;
esac
