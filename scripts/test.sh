#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test in both presets (plain and sanitizers),
# builds the fuzzers and runs each for 15 seconds from its seeds, then builds the threaded
# programs' tests alone under ThreadSanitizer (preset tsan: line tables only, with what they
# need) and runs each program once whole; any report fails the run (halt_on_error, its exit
# code). CVN_TEST_TSAN=0 leaves the ThreadSanitizer run out.
# CVN_CI_PRUNE=1 (CI) removes each build tree once its tests have run, and the sanitize
# preset's test programs a batch at a time: the trees together do not fit CI's disk.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
prune() {
  if [[ "${CVN_CI_PRUNE:-0}" == 1 ]]; then
    rm -rf "build/$1"
  fi
}
# In CI the sanitize preset's test programs (up to hundreds of MB each) are built, run and
# removed twenty-five at a time, after everything else: all of them at once would not fit the disk.
# Every batch runs, and the run fails afterwards when one of them failed.
sanitize_in_batches() {
  cmake --build --preset sanitize -j "$jobs" --target cvn_all_but_tests
  local programs failed=0 i
  mapfile -t programs < build/sanitize/test-programs.txt
  for ((i = 0; i < ${#programs[@]}; i += 25)); do
    local batch=("${programs[@]:i:25}")
    cmake --build --preset sanitize -j "$jobs" --target "${batch[@]}"
    ctest --preset sanitize -j "$jobs" -R "^($(IFS='|'; echo "${batch[*]}"))\.whole\$" || failed=1
    for program in "${batch[@]}"; do
      rm -f "build/sanitize/bin/$program"
    done
  done
  return "$failed"
}
# What scripts/run.sh builds, configured again on a built tree, is up to date: a start with
# nothing changed builds nothing.
run_targets_up_to_date() {
  cmake --preset default >/dev/null
  local plan
  plan=$(cmake --build --preset default --target cvnShell Kestra2WinCE Vigilo FaultWatch cvnQtImages cvn_demo_root -- -n -d explain 2>&1)
  if ! grep -qx "ninja: no work to do." <<<"$plan"; then
    echo "a configure of the built tree makes scripts/run.sh build again:" >&2
    echo "$plan" | head -20 >&2
    return 1
  fi
}
presets=(default sanitize fuzz)
if [[ "${CVN_TEST_TSAN:-1}" == 1 ]]; then
  presets+=(tsan)
fi
for preset in "${presets[@]}"; do
  echo "=== preset $preset"
  cmake --preset "$preset"
  if [[ "$preset" == sanitize && "${CVN_CI_PRUNE:-0}" == 1 ]]; then
    sanitize_in_batches
  else
    cmake --build --preset "$preset" -j "$jobs"
    if [[ "$preset" == default ]]; then
      run_targets_up_to_date
    fi
    ctest --preset "$preset" -j "$jobs"
  fi
  prune "$preset"
done
