#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, ASan and UBSan (into build-fuzz/) and runs
# them side by side for SECONDS each (default 60), from the seeds in fuzz/corpus/NAME and the
# shipped content. Prints each harness's executions per second; exits non-zero when one found a
# crash, a leak or a timeout (the input is kept in build-fuzz/findings/NAME/, the log beside it).
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build-fuzz"
"$root/scripts/setup.sh"
if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "fuzz: installing clang and its fuzzer runtime"
  # A new machine may have no package lists yet when the rest was already installed.
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi

harnesses=(record level strings settings replay time_answer)
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSLEDGE_SANITIZE=ON -DSLEDGE_FUZZ=ON -DSLEDGE_BUILD_TESTS=OFF -DSLEDGE_BUILD_BENCH=OFF >/dev/null
ninja -C "$dir" "${harnesses[@]/%/_fuzzer}"

# Seeds beyond fuzz/corpus: the level files and string tables the game ships.
extra_seeds() {
  case "$1" in
    level) echo "$root/content/levels" ;;
    strings) echo "$root/content/strings" ;;
  esac
}

pids=()
for name in "${harnesses[@]}"; do
  work="$dir/corpus/$name"
  findings="$dir/findings/$name"
  mkdir -p "$work" "$findings"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$findings/")
  if [ -f "$root/fuzz/dict/$name.dict" ]; then args+=(-dict="$root/fuzz/dict/$name.dict"); fi
  seeds=()
  if [ -d "$root/fuzz/corpus/$name" ]; then seeds+=("$root/fuzz/corpus/$name"); fi
  if [ -n "$(extra_seeds "$name")" ]; then seeds+=("$(extra_seeds "$name")"); fi
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$dir/fuzz/${name}_fuzzer" "${args[@]}" "$work" "${seeds[@]}" >"$findings/log" 2>&1 &
  pids+=($!)
done

failed=0
passed=0
printf '%-12s %10s %12s %s\n' harness "exec/s" runs result
for i in "${!harnesses[@]}"; do
  name="${harnesses[$i]}"
  log="$dir/findings/$name/log"
  result=ok
  if wait "${pids[$i]}"; then
    passed=$((passed + 1))
  else
    result="FAILED (see $log)"
    failed=$((failed + 1))
  fi
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  printf '%-12s %10s %12s %s\n' "$name" "${rate:-?}" "${runs:-?}" "$result"
done
echo "fuzz: $passed passed, $failed failed"
if [ "$failed" -ne 0 ]; then exit 1; fi
