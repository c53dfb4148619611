#!/usr/bin/env bash
# The README's "Follow one command" walks a newcomer through the files a
# script line passes: every path it names in backquotes must exist, or the
# walk leads nowhere. A path is a backquoted span that starts with a
# folder and a "/" (library and example names hold spaces).
#   tests/layout/readmeWalkFiles.sh [source root]
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
readme="$root/README.md"
section=$(awk '/^## Follow one command$/ {on = 1; next} /^## / {on = 0} on' "$readme")
if [ -z "$section" ]; then
    echo "readme-walk: README.md has no section \"Follow one command\"" >&2
    exit 1
fi
# Backquoted spans may wrap at a line end: join the section into one line.
paths=$(printf '%s\n' "$section" | tr '\n' ' ' | grep -o '`[^`]*`' | tr -d '`' |
    grep -E '^[A-Za-z0-9_.-]+/[^*]*[A-Za-z0-9_]$' | grep -Ev '^[A-Z]+ ' | sort -u)
count=0
missing=0
while IFS= read -r p; do
    [ -z "$p" ] && continue
    count=$((count + 1))
    if [ ! -e "$root/$p" ]; then
        echo "readme-walk: README.md names $p, which does not exist" >&2
        missing=$((missing + 1))
    fi
done <<<"$paths"
if [ "$count" -lt 10 ]; then
    echo "readme-walk: only $count paths found in \"Follow one command\"" >&2
    exit 1
fi
[ "$missing" -eq 0 ] || exit 1
echo "readme-walk: $count paths, all there"
