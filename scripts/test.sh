#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test in both presets (plain and sanitizers),
# builds the fuzzers and runs each for 15 seconds from its seeds. CVN_TEST_TSAN=1 then runs the
# threaded programs' tests under ThreadSanitizer (their programs only); it is not part of CI
# until the reports it still gives are mended (docs/STATUS.md).
# CVN_CI_PRUNE=1 (CI) removes each build tree once its tests have run: the trees together do
# not fit CI's disk.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
prune() {
  if [[ "${CVN_CI_PRUNE:-0}" == 1 ]]; then
    rm -rf "build/$1"
  fi
}
presets=(default sanitize fuzz)
if [[ "${CVN_TEST_TSAN:-0}" == 1 ]]; then
  presets+=(tsan)
fi
for preset in "${presets[@]}"; do
  echo "=== preset $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  prune "$preset"
done
