/*
 * Keeps a model's reference dimensions and the features of its annotation views in one cabinet per
 * model, made on first request. The dimensions are held as plain pointers, so a dimension's
 * destructor looks the cabinet up and takes itself out. The view features are owned here. The
 * clean-up relies on that same destructor path when it frees dimensions without an owner.
 */
#include "model/moDetailCabinet.h"
#include "log/hostLog.h"
#include "model/moAnnotationView.h"
#include "model/moAnnotationViewFeat.h"
#include "model/moDisplayDim.h"
#include "model/moModel.h"
#include "model/perOwner.h"

#include <algorithm>
#include <string>

namespace {
using cabinets_t = perOwner_c<moModel_c, moDetailCabinet_c>;
}  // namespace

moDetailCabinet_c* moModel_c::getDetailCabinet() const {
    return cabinets_t::of(this, [] { return new moDetailCabinet_c(); });
}

moDetailCabinet_c* moDetailCabinet_c::existingOf(const moModel_c* model) {
    return cabinets_t::find(model);
}

void moDetailCabinet_c::forget(const moModel_c* model) {
    cabinets_t::forget(model);
}

moDetailCabinet_c::moDetailCabinet_c() = default;
moDetailCabinet_c::~moDetailCabinet_c() = default;

moAnnotationViewFeat_c* moDetailCabinet_c::addAnnotationViewFeature(const moAnnotationView_c& view) {
    // The view's id decides, not its name: a second call with the same id returns the feature
    // already made and logs nothing.
    for (const auto& f : m_views)
        if (f->getViewId() == view.getId()) return f.get();
    m_views.push_back(std::make_unique<moAnnotationViewFeat_c>(view.getName(), view.getId()));
    hostLog_c::get().addW(L"annotation view feature added " + view.getName().str());
    return m_views.back().get();
}

void moDetailCabinet_c::addRefDim(moDisplayDim_c* dim) {
    if (dim && std::find(m_refDims.begin(), m_refDims.end(), dim) == m_refDims.end()) m_refDims.push_back(dim);
}

int moDetailCabinet_c::removeRefDim(moDisplayDim_c* dim) {
    auto it = std::find(m_refDims.begin(), m_refDims.end(), dim);
    if (it == m_refDims.end()) return 0;
    m_refDims.erase(it);
    return 1;
}

int moDetailCabinet_c::deleteOwnerless() {
    std::vector<moDisplayDim_c*> gone;
    // Collected first and freed afterwards, because a delete can erase from m_refDims and would
    // invalidate the iterators of this loop.
    for (moDisplayDim_c* d : m_refDims) {
        if (!d->getFeatureOwner()) gone.push_back(d);
        else d->setDisplayState(2);
    }
    // Each freed dimension takes itself out of the list.
    for (moDisplayDim_c* d : gone) delete d;
    if (!gone.empty()) m_refDims.clear();
    hostLogLine("detail cabinet cleaned " + std::to_string(gone.size()));
    return static_cast<int>(gone.size());
}
