#include "routedoc/uiFastenerUpdate.h"
#include "app/suIncrementalTimerHelper.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteStatusBarUtils.h"
#include "routing/moClipDiameterSpecification.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgRefWrapper.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"

#include <vector>

namespace {
constexpr int kClipAtPoint = sgConstraintCoincident;
constexpr int kClipOnLine = sgConstraintOnAxis;
constexpr int kMsgClipOwnerRefuses = 18622;
constexpr int kStatusPane = 0, kStatusWidth = 70;

// The component an external entity of the sketch was brought in through
// (its reference wrapper's, else the entity's own reference), or null.
moComponent_c* componentOf(const sgSketch* sk, const sgEntHandle& e) {
    if (!e.isValid() || !e.isExternal(1)) return nullptr;
    for (const sgRefWrapper_s& w : e.getRefWrappers())
        if (w.component && w.component->IsKindOf(RUNTIME_CLASS(moComponent_c)))
            return static_cast<moComponent_c*>(w.component);
    auto* o = static_cast<const CObject*>(sk->getExternalReference(e));
    if (!o || !o->IsKindOf(RUNTIME_CLASS(moComponent_c))) return nullptr;
    return const_cast<moComponent_c*>(static_cast<const moComponent_c*>(o));
}

// The reference the clip was brought in by holds data: the clip is not
// suppressed in its assembly's active configuration.
bool holdsData(const moComponent_c* clip) {
    const moModel_c* owner = clip->parent();
    const moConfigurationMgr_c* configs = owner ? owner->configurationMgr() : nullptr;
    return !(configs && configs->getActiveIndex() >= 0 &&
             configs->isSuppressed(configs->getActiveIndex(), clip->name()));
}

// The clip may take another configuration in the model that files it: the
// owner and the clip's part are there and neither is locked.
bool ownerAllowsChange(const moComponent_c* clip) {
    const moModel_c* owner = clip->parent();
    const moModel_c* part = clip->getModel(0);
    return owner && part && !owner->isLocked(0) && !part->isLocked(0) && part->configurationMgr();
}
}  // namespace

uiFastenerUpdate_c::uiFastenerUpdate_c(uiRouteFab_c* doc) : m_doc(doc) {
    updateAllSegmentClips();
}

int uiFastenerUpdate_c::updateAllSegmentClips() {
    suIncrementalTimerHelper_c timer("RT_uiFastenerUpdate_c::updateAllSegmentClips()", true, false, true, false, 0,
                                     false, false, false, false);
    moFabricatedRoute_c* route = m_doc ? m_doc->getMoFabricatedRoute() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return 0;
    moPipeSketchMap_c map(route);
    std::vector<sgSegmentHandle> segments;
    map.getAllSegments(route, 1, &segments);
    uiRouteStatusBarUtils_c status(kStatusPane, kStatusWidth);
    for (const sgSegmentHandle& seg : segments) {
        if (seg.getType() != sgEntHandle::typeLine) continue;
        double diameter = 0.0;
        route->getLineValue(&seg, 0, &diameter);
        const moClipDiameterSpecification_c spec(diameter);
        // Clips at the line's first end, else clips on the line itself.
        std::vector<int> rels;
        auto collect = [&](const sgEntHandle& on, int k) {
            std::vector<int> all;
            sk->getConstraints(on, &all);
            for (int r : all)
                if (const sgRelation_s* rel = sk->getRelation(r); rel && !rel->deleted && rel->kind == k)
                    rels.push_back(r);
        };
        collect(seg.getStartPointHandle(), kClipAtPoint);
        if (rels.empty()) collect(seg, kClipOnLine);
        for (int r : rels) {
            const sgRelation_s* rel = sk->getRelation(r);
            for (int i = 0; i < rel->entCount; ++i) {
                moComponent_c* clip = componentOf(sk, rel->ents[i]);
                moModel_c* m = clip && holdsData(clip) ? clip->getModel(0) : nullptr;
                if (!m || !spec.iIsClipModel(m)) continue;
                std::vector<CString> fit;
                spec.getMatchingConfigs(m, m->configurationMgr(), &fit);
                const CString current = m->configurationMgr() ? m->configurationMgr()->getActiveName() : CString();
                if (fit.empty() || (fit.size() == 1 && fit.front().CompareNoCase(current) == 0)) continue;
                if (!ownerAllowsChange(clip)) {
                    // The clip keeps its configuration; the walk goes on.
                    status.setPrompt(ut_LoadString(kMsgClipOwnerRefuses));
                    continue;
                }
                const CString shown =
                    clip->getReferencedConfiguration().IsEmpty() ? current : clip->getReferencedConfiguration();
                // The component shows the configuration: the assembly keeps
                // it when saved.
                if (fit.front().CompareNoCase(shown) != 0 && !route->changeCompConfig(clip, fit.front())) continue;
                // Only a size that was not yet current in the clip's model
                // changes the clip's geometry, which the rebuild must know.
                if (fit.front().CompareNoCase(current) != 0) {
                    moConfigurationMgr_c* sizes = m->configurationMgr();
                    sizes->setCurConfig(fit.front());
                    // The size made current prepares itself: it is built
                    // again before it is shown.
                    sizes->setBuildState(sizes->getConfigFromList(fit.front()), 1);
                    m_changed = 1;
                }
            }
        }
    }
    return 0;
}
