#!/usr/bin/env bash
# ./build.sh run   [--asan|--tsan]  install what is missing, build, start TessarinUI with a demo device
# ./build.sh test  [--asan|--tsan]  install what is missing, build, run every test with CTest
# ./build.sh build [--asan|--tsan]  install what is missing and build
# ./build.sh bench                  build and run the benchmarks
# ./build.sh fuzz [SECONDS]         build the libFuzzer targets with clang and run each for SECONDS (60)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config clang-format
    qtbase5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n libqt5svg5-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libboost-dev libboost-filesystem-dev libboost-locale-dev libboost-program-options-dev
    libgumbo-dev libicu-dev libplist-dev zlib1g-dev libssl-dev libsystemd-dev libcurl4-openssl-dev
    libavcodec-dev libavformat-dev libavutil-dev libswscale-dev ffmpeg youtube-dl yt-dlp
    qt5-image-formats-plugins kimageformat-plugins libheif-examples
    xvfb xauth libxtst-dev fonts-dejavu-core fonts-noto-cjk
    libfuse3-dev fuse3
)

# Only the fuzz build needs them (clang only recommends its libFuzzer runtime).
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

# install_packages [PACKAGE...]: those missing of the list given (default PACKAGES).
install_packages() {
    local wanted=("$@")
    ((${#wanted[@]})) || wanted=("${PACKAGES[@]}")
    local missing=()
    for p in "${wanted[@]}"; do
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
        # The test programs' precompiled headers are cached only with this sloppiness.
        local cache="env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache"
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$cache" -DCMAKE_C_COMPILER_LAUNCHER=ccache)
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

# The libFuzzer targets in one clang build; each runs for the bounded time.
# New inputs gather in build-fuzz/corpus/<target>, findings (crash-*,
# timeout-*, oom-*) in build-fuzz/findings.
run_fuzzers() {
    install_packages "${FUZZ_PACKAGES[@]}"
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTESSARIN_FUZZ=ON "${launcher[@]}"
    cmake --build build-fuzz --target fuzz_export_pages fuzz_import_pages fuzz_device_table fuzz_device_ini \
        fuzz_xml_list fuzz_redirect_ini -j "$(nproc)"
    mkdir -p build-fuzz/findings
    # A target that finds something does not keep the others from running.
    local failed=()
    run_fuzzer fuzz_export_pages fuzz/seeds tests/KvRecords/IOSInfoParser/golden -dict=fuzz/export_pages.dict \
        || failed+=(fuzz_export_pages)
    run_fuzzer fuzz_import_pages fuzz/seeds tests/KvRecords/IOSInfoParser/golden -dict=fuzz/export_pages.dict \
        || failed+=(fuzz_import_pages)
    run_fuzzer fuzz_device_table fuzz/devbridge/table-seeds || failed+=(fuzz_device_table)
    run_fuzzer fuzz_device_ini fuzz/devbridge/ini-seeds || failed+=(fuzz_device_ini)
    run_fuzzer fuzz_xml_list fuzz/prep/xml-list-seeds || failed+=(fuzz_xml_list)
    run_fuzzer fuzz_redirect_ini fuzz/prep/redirect-ini-seeds || failed+=(fuzz_redirect_ini)
    if ((${#failed[@]})); then
        echo "== found something: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
        return 1
    fi
}

# run_fuzzer <target> <seed folders and options...>
run_fuzzer() {
    local target=$1
    shift
    mkdir -p "build-fuzz/corpus/$target"
    echo "== $target for ${fuzz_seconds} s"
    ASAN_OPTIONS=detect_leaks=1 "build-fuzz/bin/$target" "build-fuzz/corpus/$target" "$@" \
        -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2560 \
        -artifact_prefix=build-fuzz/findings/ -print_final_stats=1
}

case $command in
    run)   install_packages; configure_and_build; run_program ;;
    test)  install_packages; configure_and_build; run_tests ;;
    build) install_packages; configure_and_build ;;
    bench) install_packages; configure_and_build; for b in "$build_dir"/bench/*; do if [[ -f $b && -x $b ]]; then "$b"; fi; done ;;
    fuzz)  install_packages; run_fuzzers ;;
    *) echo "usage: $0 run|test|build|bench [--asan|--tsan] | fuzz [SECONDS]" >&2; exit 2 ;;
esac
