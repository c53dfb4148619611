#!/usr/bin/env bash
# Includes point down only: commandmap/ -> the subsystems -> routedoc/ and
# routeservices/ -> pagedata/ -> platform/; the add-in knows of the routing
# library only the route document's class, whose virtual operations it
# calls at run time. Product code calls only
# what the real host offers: the names in tools/standin-only.txt are the
# stand-in's own. Lists every include that points up and every use of such
# a name, and exits non-zero when there is one.
#   tools/check-layers.sh [source root]
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

subsystems='rebuild|autoroute|editing|electrical|fabrication'
bad=0

# $1: folders searched, $2: include prefixes they must not use, $3: why.
forbid() {
    local hits
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($2)/" $1 --include='*.cpp' --include='*.h' 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "$3:"
        echo "$hits" | sed 's/^/  /'
        bad=1
    fi
}

forbid "routedoc routeservices rebuild autoroute editing electrical fabrication" "commandmap" \
    "commandmap/ is the top room; nothing below includes it"
forbid "routedoc routeservices" "$subsystems" \
    "the route document's floor includes no subsystem"
forbid "routeservices" "$subsystems|commandmap" \
    "routeservices/ includes no subsystem"
forbid "pagedata" "routedoc|routeservices|$subsystems|commandmap|addin" \
    "pagedata/ stands below the routing library and the add-in"
forbid "$(ls -d platform/*/ | grep -vE '^platform/pages/$')" \
    "pagedata|routedoc|routeservices|$subsystems|commandmap|addin" \
    "the stand-in host includes nothing of the system"
# The outside page library is built against the routing library's commands
# and pages, as the real one is; it knows neither the command map nor the
# add-in.
forbid "platform/pages" "commandmap|addin" \
    "the page library includes neither the command map nor the add-in"
forbid "platform/log" "win|com|afx|geom|sketch|model|routing|ui|app|gfx|resources" \
    "log/ is the ground floor"

# The add-in calls the route document's virtual operations through the
# pointer the host hands it (routedoc/uiRouteFab.h); nothing else of the
# routing library is known to it before run time.
forbid "addin" "routeservices|$subsystems|commandmap" \
    "the add-in reaches the routing library only at run time"
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"routedoc/' addin --include='*.cpp' --include='*.h' 2>/dev/null |
    grep -vE '"routedoc/uiRouteFab\.h"')
if [ -n "$hits" ]; then
    echo "the add-in knows only the route document's class of the routing library:"
    echo "$hits" | sed 's/^/  /'
    bad=1
fi

# Stand-in-only names used by product code.
product="addin pagedata routedoc routeservices $(echo "$subsystems" | tr '|' ' ') commandmap"
while read -r name _; do
    # shellcheck disable=SC2086
    case "$name" in ''|'#'*) continue ;; esac
    hits=$(grep -rnw "$name" $product --include='*.cpp' --include='*.h' 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "product code calls the stand-in's own $name:"
        echo "$hits" | sed 's/^/  /'
        bad=1
    fi
done < tools/standin-only.txt

# The libraries the host loads by name are closed again when it stops; a
# thread-local of theirs leaves the leak check at the process's exit a
# dangling block of thread storage to scan, and the check then fails the
# run. No library keeps one.
# shellcheck disable=SC2086
hits=$(grep -rnw "thread_local" $product platform --include='*.cpp' --include='*.h' 2>/dev/null)
if [ -n "$hits" ]; then
    echo "a library keeps thread-local storage:"
    echo "$hits" | sed 's/^/  /'
    bad=1
fi

if [ $bad -ne 0 ]; then exit 1; fi
echo "includes point down only; no stand-in-only name in product code"
