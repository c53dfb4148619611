#!/usr/bin/env bash
# Writes seed inputs of fuzz_route_steps.
#   fuzz/route-steps-seeds.sh          the committed corpus that make fuzz and
#                                      CI start from (fuzz/corpus/fuzz_route_steps/)
#   fuzz/route-steps-seeds.sh DIR      every example script and every plant,
#                                      for a long run: fuzz_route_steps DIR
#
# An example script becomes byte 0xff (the script stands for the plant), the
# script without its comments, expectations and quit, then a 0 byte; the
# fuzzer appends steps. A plant seed is the plant's index in the sorted list
# of the examples' documents and a few steps: a route started, a second end
# taken and auto-routed, rebuilt, undone, redone, saved, closed and opened;
# or a line drawn, a part dropped on it, a weld gap given, rebuilt, undone,
# redone and saved.
#
# An input plays a whole sequence of host steps, seconds each under the
# sanitizers, and libFuzzer plays every seed before it fuzzes: the
# committed corpus keeps six plants and two light examples so that a
# bounded run still fuzzes. Run from the repository after the examples
# change; the committed outputs are in git.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-fuzz/corpus/fuzz_route_steps}
all=${1:+yes}
mkdir -p "$out"
rm -f "$out"/ex-* "$out"/plant-*

examples=(examples/*/*.script)
if [[ -z $all ]]; then
    examples=(examples/stock-length-run/weld-gap.script examples/pipe-spools/spools.script)
fi
for s in "${examples[@]}"; do
    name="ex-$(basename "$(dirname "$s")")-$(basename "$s" .script)"
    {
        printf '\xff'
        grep -vE '^[[:space:]]*(#|expect-|quit|$)' "$s" | tr -d '\r'
        printf '\0'
    } >"$out/$name"
done

mapfile -t plants < <(find examples -name '*.qmlasm' | LC_ALL=C sort)
for ((i = 0; i < ${#plants[@]}; ++i)); do
    if [[ -z $all ]]; then
        # A top assembly of each kind of job: piping with and without a
        # route, tubing, a harness, a long run.
        case ${plants[i]} in
        */drain-slope/* | */flange-auto-route/plant/flange\ pair.qmlasm | \
            */harness-flatten/plant/harness\ plant.qmlasm | */inline-valve/* | \
            */reuse-route/plant/connector\ pairs.qmlasm | */stock-length-run/plant/long\ run.qmlasm) ;;
        *) continue ;;
        esac
    fi
    printf "$(printf '\\x%02x' "$i")\x08\x00\x04\x09\x06\x01\x01\x07\x00\x01\x00\x19\x16\x18\x1b\x1c" >"$out/plant-$i-start"
    printf "$(printf '\\x%02x' "$i")\x09\x00\x00\x03\x00\x05\x00\x00\x00\x00\x05\x01\x00\x03\x00\x0b\x00\x00\x06\x00\x19\x16\x18\x1b" >"$out/plant-$i-edit"
done
ls "$out" | wc -l
