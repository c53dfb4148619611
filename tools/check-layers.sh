#!/usr/bin/env bash
# Includes point down only: commandmap/ -> the subsystems -> routedoc/ and
# routeservices/ -> pagedata/ -> platform/. Lists every include that points
# up and exits non-zero when there is one.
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
forbid "routedoc routeservices" "rebuild|editing" \
    "the route document's floor includes no subsystem"
forbid "routeservices" "$subsystems|commandmap" \
    "routeservices/ includes no subsystem"
forbid "pagedata" "routedoc|routeservices|$subsystems|commandmap|addin" \
    "pagedata/ stands below the routing library and the add-in"
forbid "$(ls -d platform/*/ | grep -vE '^platform/(pages|conduvia)/$')" \
    "pagedata|routedoc|routeservices|$subsystems|commandmap|addin" \
    "the stand-in host includes nothing of the system"
forbid "platform/log" "win|com|afx|geom|sketch|model|routing|ui|app|gfx|resources" \
    "log/ is the ground floor"

if [ $bad -ne 0 ]; then exit 1; fi
echo "includes point down only"
