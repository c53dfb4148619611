#!/usr/bin/env bash
# Checks every C++ source and header of the repository against the root
# .clang-format with the machine's clang-format; lists the files that drift
# and exits non-zero when there is one.
#   tools/check-format.sh [source root]
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
cf=${CLANG_FORMAT:-clang-format}
if ! command -v "$cf" >/dev/null 2>&1; then
    echo "check-format: $cf not found" >&2
    exit 2
fi
if [ ! -f .clang-format ]; then
    echo "check-format: no .clang-format in $root" >&2
    exit 2
fi

# The files git knows, or every file when this is not a checkout; build
# folders are never checked.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list() { git -C "$root" ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc'; }
else
    list() {
        find . \( -path './build*' -o -path './.git' -o -path './out' \) -prune -o \
            -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -printf '%P\0'
    }
fi

# clang-format names each drifting file in its warnings; files go to it in
# batches, a few batches at a time.
jobs=${CHECK_FORMAT_JOBS:-4}
report=$(list | xargs -0 -r -n 40 -P "$jobs" "$cf" --style=file --dry-run --Werror 2>&1 >/dev/null)
checked=$(list | tr -cd '\0' | wc -c)
drift=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
other=$(printf '%s\n' "$report" | grep -v 'code should be clang-formatted' | grep ': error: ' || true)
if [ -n "$other" ]; then
    echo "$other" >&2
    exit 2
fi
if [ -n "$drift" ]; then
    echo "$drift"
    echo "check-format: $(printf '%s\n' "$drift" | wc -l) of $checked files drift from .clang-format (clang-format -i FILE formats one)" >&2
    exit 1
fi
echo "check-format: $checked files match .clang-format"
