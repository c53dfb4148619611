#!/usr/bin/env bash
# Writes the seed inputs of fuzz_route_steps from the example scripts: byte
# 0xff (the script stands for the plant), then the script without its
# comments, expectations and quit, then a 0 byte. The fuzzer appends steps.
# Run from the repository after an example script changes; the outputs are
# committed under fuzz/corpus/fuzz_route_steps/.
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz/corpus/fuzz_route_steps
mkdir -p "$out"
rm -f "$out"/ex-* "$out"/plant-*
for s in examples/*/*.script; do
    name="ex-$(basename "$(dirname "$s")")-$(basename "$s" .script)"
    {
        printf '\xff'
        grep -vE '^[[:space:]]*(#|expect-|quit|$)' "$s" | tr -d '\r'
        printf '\0'
    } >"$out/$name"
done
# A few step sequences on each plant, picked by its index in the sorted list
# of the examples' documents: a route started, a second end taken and auto-
# routed, rebuilt, undone, redone, saved, closed and opened; and a line
# drawn, a part dropped on it, a weld gap given, rebuilt, undone, redone
# and saved.
n=$(find examples -name '*.qmlasm' | wc -l)
for ((i = 0; i < n; ++i)); do
    printf "$(printf '\\x%02x' "$i")\x08\x00\x04\x09\x06\x01\x01\x07\x00\x01\x00\x19\x16\x18\x1b\x1c" >"$out/plant-$i-start"
    printf "$(printf '\\x%02x' "$i")\x09\x00\x00\x03\x00\x05\x00\x00\x00\x00\x05\x01\x00\x03\x00\x0b\x00\x00\x06\x00\x19\x16\x18\x1b" >"$out/plant-$i-edit"
done
ls "$out" | wc -l
