#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (address + undefined-behaviour sanitizers) and runs each
# for a while, several at once.
#
#   scripts/fuzz.sh [-t SECONDS] [-j PARALLEL] [--merge] [--no-build] [TARGET...]
#
# TARGET is decoder, settings, ... (default: every tests/fuzz/fuzz_*.cpp). Each run starts from the
# kept corpus tests/fuzz/corpus/fuzz_TARGET and grows a working corpus in build-fuzz/corpus/; with
# --merge the working corpus is then minimised back into the kept one. Inputs that fail land in
# build-fuzz/crashes/fuzz_TARGET/, logs in build-fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
parallel=4
merge=0
build_first=1
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        -t) seconds="$2"; shift 2 ;;
        -j) parallel="$2"; shift 2 ;;
        --merge) merge=1; shift ;;
        --no-build) build_first=0; shift ;;
        -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
        *) targets+=("fuzz_${1#fuzz_}"); shift ;;
    esac
done
if [ ${#targets[@]} -eq 0 ]; then
    for f in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

build=${VARNEK_FUZZ_BUILD:-build-fuzz}
if [ "$build_first" -eq 1 ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVARNEK_FUZZ=ON -DVARNEK_SANITIZE=ON -DVARNEK_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --target "${targets[@]}" -j"$(nproc)"
fi

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/logs"

run() {
    local t="$1" work="$build/corpus/$1" crashes="$build/crashes/$1/"
    mkdir -p "$work" "$crashes"
    local dict=()
    [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
    "$build/tests/fuzz/$t" "$work" "tests/fuzz/corpus/$t" "${dict[@]}" -max_len=8192 -timeout=10 \
        -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes" \
        >"$build/logs/$t.log" 2>&1
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
    echo "fuzzing $t for ${seconds}s"
    run "$t" & pids+=($!); names+=("$t")
done
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "${names[$i]}: clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/${names[$i]}.log" | grep -o '[0-9]*$') runs)"
    else
        echo "${names[$i]}: FAILED, see $build/logs/${names[$i]}.log and $build/crashes/${names[$i]}/"
        status=1
    fi
done

if [ "$merge" -eq 1 ]; then
    for t in "${targets[@]}"; do
        kept="tests/fuzz/corpus/$t"
        fresh="$build/merge-$t"
        rm -rf "$fresh"; mkdir -p "$fresh"
        "$build/tests/fuzz/$t" -merge=1 -max_len=8192 "$fresh" "$kept" "$build/corpus/$t" \
            >"$build/logs/$t.merge.log" 2>&1
        rm -rf "$kept"; mv "$fresh" "$kept"
        echo "$t: $(ls "$kept" | wc -l) inputs kept"
    done
fi
exit $status
