#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "log/hostLog.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "ui/uiModelDoc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(uiCreateOrEditSpoolCmd_c, uiBaseCommand_c)
IMPLEMENT_DYNAMIC(moRoutingSpoolFolder_c, moFtrFolder_c)

namespace {
template <class T> bool listed(const std::vector<T*>& v, const T* x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

uiCreateOrEditSpoolCmd_c::uiCreateOrEditSpoolCmd_c(uiModelDoc_c* doc) : uiBaseCommand_c(doc) {
    m_target = doc ? doc->getEditTargetModel() : nullptr;
    if (isRouteAssembly(m_target)) m_route = static_cast<moRouteAssembly_c*>(m_target)->getRoute();
}

int uiCreateOrEditSpoolCmd_c::addRouteSegment(moBaseRouteProperty_c* segment) {
    if (!segment) return 0;
    if (!listed(m_segments, segment)) m_segments.push_back(segment);
    return 1;
}

int uiCreateOrEditSpoolCmd_c::addSpoolComponents(moComponent_c* comp) {
    if (!comp || listed(m_adjoining, comp)) return 0;
    if (!listed(m_spool, comp)) m_spool.push_back(comp);
    return 1;
}

int uiCreateOrEditSpoolCmd_c::addAdjoiningComponents(moComponent_c* comp) {
    if (!comp || listed(m_spool, comp)) return 0;
    if (!listed(m_adjoining, comp)) m_adjoining.push_back(comp);
    return 1;
}

moRoutingSpoolFolder_c* uiCreateOrEditSpoolCmd_c::folder(int make) {
    // The spool folders live in the feature tree of the document's own
    // assembly, which holds the route sub-assembly.
    moModel_c* own = getDocument() ? getDocument()->getModel() : nullptr;
    if (!own || m_name.IsEmpty()) return nullptr;
    for (moFtrFolder_c* f : own->getFeatureFolders())
        if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)) && f->getName().CompareNoCase(m_name.GetString()) == 0)
            return static_cast<moRoutingSpoolFolder_c*>(f);
    if (!make) return nullptr;
    auto* f = new moRoutingSpoolFolder_c(m_name);
    own->addFeatureFolder(f);
    hostLogLine("spool folder made " + toUtf8(m_name.str()));
    return f;
}

void uiCreateOrEditSpoolCmd_c::addComponentToFolder(moComponent_c* comp) {
    if (moRoutingSpoolFolder_c* f = comp ? folder(1) : nullptr) f->moveToEndTag(comp);
}

void uiCreateOrEditSpoolCmd_c::iDone() {
    moRoutingSpoolFolder_c* f = folder(1);
    if (!f) return;
    f->setSpoolComponents(m_spool);
    f->setAdjoiningComponents(m_adjoining);
    f->setSegments(m_segments);
    f->setColor(m_color);
    hostLogLine("spool " + toUtf8(m_name.str()) + " updated: " + std::to_string(m_segments.size()) + " segments, " +
                std::to_string(m_spool.size()) + " components, " + std::to_string(m_adjoining.size()) + " adjoining");
}
