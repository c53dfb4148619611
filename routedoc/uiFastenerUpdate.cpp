#include "routedoc/uiFastenerUpdate.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moRouteLibrary.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"

#include <cmath>
#include <vector>

namespace {
constexpr int kClipAtPoint = 9;
constexpr int kClipOnLine = 32;

// The clip component an external entity of the sketch stands for, or null.
moComponent_c* clipOf(const sgSketch* sk, const sgEntHandle& e) {
    if (!e.isValid() || !e.isExternal(1)) return nullptr;
    auto* o = static_cast<const CObject*>(sk->getExternalReference(e));
    if (!o || !o->IsKindOf(RUNTIME_CLASS(moComponent_c))) return nullptr;
    auto* comp = const_cast<moComponent_c*>(static_cast<const moComponent_c*>(o));
    moModel_c* m = comp->getModel(0);
    CString kind;
    return m && m->getCustomProperty(L"RouteComponentType", &kind) && kind.CompareNoCase(L"Clip") == 0 ? comp : nullptr;
}

// Configurations of the clip whose "Diameter" is the route's.
std::vector<CString> matchingConfigs(moModel_c* m, double diameter) {
    std::vector<CString> out;
    moConfigurationMgr_c* mgr = m->configurationMgr();
    for (int i = 0; i < mgr->count(); ++i) {
        double d = 0.0;
        if (moRouteLibrary_c::number(mgr->getConfiguration(i)->properties, L"Diameter", &d) &&
            std::fabs(d - diameter) <= 1e-6)
            out.push_back(mgr->getConfiguration(i)->name);
    }
    return out;
}
}  // namespace

uiFastenerUpdate_c::uiFastenerUpdate_c(uiRouteFab_c* doc) : m_doc(doc) {
    updateAllSegmentClips();
}

int uiFastenerUpdate_c::updateAllSegmentClips() {
    moFabricatedRoute_c* route = m_doc ? m_doc->getMoFabricatedRoute() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return 0;
    moPipeSketchMap_c map(route);
    std::vector<sgSegmentHandle> segments;
    map.getAllSegments(route, 1, &segments);
    for (const sgSegmentHandle& seg : segments) {
        if (seg.getType() != sgEntHandle::typeLine) continue;
        double diameter = 0.0;
        route->getLineValue(&seg, 0, &diameter);
        // Clips at the line's first end, else clips on the line itself.
        std::vector<int> rels;
        sgPointHandle end = seg.getStartPointHandle();
        int kind = kClipAtPoint;
        auto collect = [&](const sgEntHandle& on, int k) {
            std::vector<int> all;
            sk->getConstraints(on, &all);
            for (int r : all)
                if (const sgRelation_s* rel = sk->getRelation(r); rel && !rel->deleted && rel->kind == k)
                    rels.push_back(r);
        };
        collect(end, kClipAtPoint);
        if (rels.empty()) {
            kind = kClipOnLine;
            collect(seg, kClipOnLine);
        }
        (void)kind;
        for (int r : rels) {
            const sgRelation_s* rel = sk->getRelation(r);
            for (int i = 0; i < rel->entCount; ++i) {
                moComponent_c* clip = clipOf(sk, rel->ents[i]);
                if (!clip) continue;
                moModel_c* m = clip->getModel(0);
                std::vector<CString> fit = matchingConfigs(m, diameter);
                if (fit.empty()) continue;
                CString current = m->configurationMgr()->getActiveName();
                if (fit.front().CompareNoCase(current) == 0) continue;
                m->configurationMgr()->setCurConfig(fit.front());
                m_changed = 1;
            }
        }
    }
    return 0;
}
