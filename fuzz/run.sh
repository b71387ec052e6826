#!/usr/bin/env bash
# Fuzzes every target with libFuzzer under the address and undefined-behaviour sanitizers.
# Usage: fuzz/run.sh SECONDS_EACH [TARGET...]   (targets: particles skeleton settings script star_file)
# Builds into build-fuzz/ with clang (scripts/setup.sh installs it); findings land in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?seconds per target}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(particles skeleton settings script star_file)
command -v clang++ >/dev/null || { echo "fuzz/run.sh: clang++ is not installed" >&2; exit 2; }

# Every library is instrumented for coverage; the other warnings of clang are not this build's business.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCARWASH_FUZZ=ON -DCARWASH_SANITIZE=ON -DCARWASH_WERROR=OFF \
  -DCARWASH_BUILD_TESTS=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p build-fuzz/findings
status=0
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  mkdir -p "$work"
  cp -n fuzz/corpus/$t/* "$work"/ 2>/dev/null || true
  echo "== $t: ${seconds}s"
  # -timeout: one input taking 10 s is a hang; -rss_limit_mb: a reader that balloons is a finding too.
  if ! LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" build-fuzz/fuzz_$t "$work" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix=build-fuzz/findings/$t- \
      -print_final_stats=1 2>build-fuzz/$t.log; then
    echo "!! $t found something: see build-fuzz/$t.log and build-fuzz/findings/"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" build-fuzz/$t.log || true
done
exit $status
