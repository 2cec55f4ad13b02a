#!/usr/bin/env bash
# ./build.sh run   [--asan|--tsan]  install what is missing, build, start TessarinUI with a demo device
# ./build.sh test  [--asan|--tsan]  install what is missing, build, run every test with CTest
# ./build.sh build [--asan|--tsan]  install what is missing and build
# ./build.sh bench                  build and run the benchmarks
# ./build.sh fuzz [seconds]          build the libFuzzer targets (fuzz/*/) with clang and run each for
#                                    a bounded time (default 60 s); never part of the test run
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qtbase5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n libqt5svg5-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libboost-dev libboost-filesystem-dev libboost-locale-dev libboost-program-options-dev
    libgumbo-dev libplist-dev zlib1g-dev libssl-dev libsystemd-dev libcurl4-openssl-dev
    libavcodec-dev libavformat-dev libavutil-dev libswscale-dev ffmpeg youtube-dl yt-dlp
    xvfb xauth libxtst-dev fonts-dejavu-core fonts-noto-cjk
)
# Only for ./build.sh fuzz.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

command=${1:-test}
shift || true
fuzz_seconds=60
if [[ $command == fuzz && ${1:-} =~ ^[0-9]+$ ]]; then
    fuzz_seconds=$1
    shift
fi
sanitize=""
for arg in "$@"; do
    case $arg in
        --asan) sanitize=address ;;
        --tsan) sanitize=thread ;;
        *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done
[[ -n ${TESSARIN_SANITIZE:-} ]] && sanitize=$TESSARIN_SANITIZE

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "== installing: ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

build_dir=build${sanitize:+-$sanitize}

configure_and_build() {
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
        # Paths relative to the checkout, so that another clone reuses the cache.
        export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
    fi
    cmake -S . -B "$build_dir" -G Ninja -DTESSARIN_SANITIZE="$sanitize" "${launcher[@]}"
    cmake --build "$build_dir" -j "$(nproc)"
}

run_tests() {
    export QT_QPA_PLATFORM=offscreen
    local jobs=$(( $(nproc) * 2 ))
    local runner=()
    # ThreadSanitizer needs a fixed address layout on kernels with high mmap randomisation.
    [[ $sanitize == thread ]] && command -v setarch >/dev/null && runner=(setarch "$(uname -m)" -R)
    "${runner[@]}" ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 600
}

run_program() {
    local program=$build_dir/bin/TessarinUI
    # Without any device, two demo devices are made for the folder-device
    # library, so that copies from one device to another can be tried at once.
    local devices=${TESSARIN_DEVICES_DIR:-${TESSARIN_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/KVT}/devices}
    if ! compgen -G "$devices/*/device.ini" >/dev/null; then
        echo "== making two demo devices in $devices"
        "$build_dir/bin/make-demo-device" "$devices/Demo iPhone" --index 1
        "$build_dir/bin/make-demo-device" "$devices/Demo iPad" --ipad --index 2 --name "Demo iPad" \
            --photos 60 --photo-size 1024x768 --songs 5 --videos 1 --contacts 6 --notes 3 --threads 1
    fi
    if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
        echo "== no display: starting under xvfb-run"
        exec xvfb-run -a "$program"
    fi
    exec "$program"
}

# Each fuzz/<name>/ is a CMake project of its own; the seeds of its fuzzer
# <short>_fuzzer lie in fuzz/<name>/corpus/<short>/.
run_fuzzers() {
    local failed=()
    for project in fuzz/*/; do
        local name out
        name=$(basename "$project")
        out=build-fuzz/$name
        CXX=clang++ cmake -S "$project" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
        cmake --build "$out" -j "$(nproc)"
        for fuzzer in "$out"/*_fuzzer; do
            local short corpus
            short=$(basename "$fuzzer" _fuzzer)
            corpus=$out/corpus-$short
            mkdir -p "$corpus"
            echo "== $(basename "$fuzzer") for ${fuzz_seconds} s"
            "$fuzzer" -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
                -artifact_prefix="$out/" "$corpus" "$project/corpus/$short" || failed+=("$(basename "$fuzzer")")
        done
    done
    if ((${#failed[@]})); then
        echo "== failed: ${failed[*]} (the input that failed lies in build-fuzz/<name>/)" >&2
        return 1
    fi
}

case $command in
    run)   install_packages; configure_and_build; run_program ;;
    test)  install_packages; configure_and_build; run_tests ;;
    build) install_packages; configure_and_build ;;
    bench) install_packages; configure_and_build; for b in "$build_dir"/bench/*; do if [[ -f $b && -x $b ]]; then "$b"; fi; done ;;
    fuzz)  install_packages "${FUZZ_PACKAGES[@]}"; run_fuzzers ;;
    *) echo "usage: $0 run|test|build|bench [--asan|--tsan] | fuzz [seconds]" >&2; exit 2 ;;
esac
