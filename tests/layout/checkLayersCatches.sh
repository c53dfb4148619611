#!/usr/bin/env bash
# The layer check must fail when a fault is put in on purpose: an include
# that points up, a product call of a stand-in-only name, and thread-local
# storage in a library the host closes when it stops. Each case
# copies the tree's sources into a scratch root, adds one fault and runs
# tools/check-layers.sh there.
set -u
src=${1:?source root}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
folders="addin pagedata routedoc routeservices rebuild autoroute editing electrical fabrication commandmap platform tools"

failed=0
# $1: case name, $2: file to add (relative), $3: its text, $4: text the
# check must print.
expect_caught() {
    rm -rf "${scratch:?}/root"
    mkdir -p "$scratch/root"
    for f in $folders; do cp -r "$src/$f" "$scratch/root/"; done
    mkdir -p "$(dirname "$scratch/root/$2")"
    printf '%s\n' "$3" >"$scratch/root/$2"
    out=$(bash "$scratch/root/tools/check-layers.sh" "$scratch/root" 2>&1)
    rc=$?
    if [ $rc -eq 0 ] || ! grep -qF "$4" <<<"$out" || ! grep -qF "$2:" <<<"$out"; then
        echo "not caught: $1 (exit $rc)"
        echo "$out" | sed 's/^/  /'
        failed=1
    else
        echo "caught: $1"
    fi
}

expect_caught "route document includes a subsystem" routedoc/upward.cpp \
    '#include "electrical/uiFormBoardEditToolsPopup.h"' "the route document's floor includes no subsystem"
expect_caught "route services include fabrication" routeservices/upward.cpp \
    '#include "fabrication/uiPcfWriter.h"' "routeservices/ includes no subsystem"
expect_caught "a subsystem includes the command map" rebuild/upward.cpp \
    '#include "commandmap/qmlRoutingUIMap.h"' "commandmap/ is the top room"
expect_caught "the host includes the routing library" platform/ui/upward.cpp \
    '#include "routedoc/uiRouteFab.h"' "the stand-in host includes nothing of the system"
expect_caught "the add-in includes a subsystem" addin/upward.cpp \
    '#include "editing/rtInEditDragSteps.h"' "the add-in reaches the routing library only at run time"
expect_caught "the add-in includes more of the route document" addin/upward.cpp \
    '#include "routedoc/uiRouteBase.h"' "the add-in knows only the route document's class"
expect_caught "the route-function library includes the routing library" platform/conduvia/upward.cpp \
    '#include "routedoc/uiRouteFab.h"' "the stand-in host includes nothing of the system"
expect_caught "the page library includes the command map" platform/pages/upward.cpp \
    '#include "commandmap/qmlRoutingUIMap.h"' "the page library includes neither the command map nor the add-in"
expect_caught "product code calls a stand-in cache" electrical/standin.cpp \
    'void f() { sgSketchImpl* s = nullptr; (void)s; }' \
    "product code calls the stand-in's own sgSketchImpl"
expect_caught "product code holds the map's segment graph" electrical/standin.cpp \
    'void h(moPropertySketchMap_c* m) { moPropertySketchMap_c::segmentGraphHold_c hold(m); }' \
    "product code calls the stand-in's own segmentGraphHold_c"
expect_caught "product code asks the sketch's point grid" electrical/standin.cpp \
    'void n(sgSketch* s, std::vector<int>* near) { s->pointsNear(mgPoint_c(), 1e-9, near); }' \
    "product code calls the stand-in's own pointsNear"
expect_caught "product code drives routehost's player" commandmap/standin.cpp \
    'void g() { hostScript_c player; }' "product code calls the stand-in's own hostScript_c"
expect_caught "a library keeps thread-local storage" fabrication/buffer.cpp \
    'void k() { thread_local int n = 0; ++n; }' "a library keeps thread-local storage"
exit $failed
