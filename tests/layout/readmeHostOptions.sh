#!/usr/bin/env bash
# The README's "Running routehost" says what each of routehost's options
# does: every option its usage line offers must have a row there, and every
# row must name an option routehost still takes.
#   tests/layout/readmeHostOptions.sh [source root]
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
usage=$(grep -m1 '"usage: routehost' "$root/platform/app/main/main.cpp")
offered=$(printf '%s\n' "$usage" | grep -oE -- '--[a-z-]+' | sort -u)
section=$(awk '/^## Running routehost$/ {on = 1; next} /^## / {on = 0} on' "$root/README.md")
if [ -z "$offered" ] || [ -z "$section" ]; then
    echo "readme-options: no usage line in main.cpp or no \"Running routehost\" in README.md" >&2
    exit 1
fi
documented=$(printf '%s\n' "$section" | grep -oE -- '^\| `--[a-z-]+' | grep -oE -- '--[a-z-]+' | sort -u)
bad=0
for o in $(comm -23 <(echo "$offered") <(echo "$documented")); do
    echo "readme-options: routehost takes $o, which README.md does not describe" >&2
    bad=1
done
for o in $(comm -13 <(echo "$offered") <(echo "$documented")); do
    echo "readme-options: README.md describes $o, which routehost does not take" >&2
    bad=1
done
[ "$bad" -eq 0 ] || exit 1
echo "readme-options: $(echo "$offered" | wc -l) options, each described"
