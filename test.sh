#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test through CTest; then
# builds the layers without windows with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# their tests.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/check-format.sh
tools/check-layers.py
tools/build.sh build
(cd build && ctest --output-on-failure -j"${MIVO_JOBS:-$(nproc)}")

if [ ! -f build-asan/build.ninja ]; then
  launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIVO_SANITIZE=ON \
        -DMIVO_BUILD_BENCH=OFF "${launcher[@]}"
fi
cmake --build build-asan --target sanitize_tests -j"${MIVO_JOBS:-$(nproc)}"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 \
   UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest --output-on-failure -L sanitize -j"${MIVO_JOBS:-$(nproc)}")
