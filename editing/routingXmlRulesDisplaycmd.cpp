#include "editing/routingXmlRulesDisplaycmd.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "resources/stringTable.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"
#include "ui/CMainFrame.h"
#include "ui/dlgLoader.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

IMPLEMENT_DYNAMIC(routingXmlRulesDisplaycmd, xmlRulesDisplayCmd_c)

namespace {
constexpr int kRulesPage = 47216;
constexpr int kSizePrefix = 11778;
constexpr double kSameValue = 1e-8;

// A list whose first value is exactly 0.0 holds nothing usable.
bool counted(const std::vector<double>& v) {
    return !v.empty() && v.front() != 0.0;
}
}  // namespace

routingXmlRulesDisplaycmd::routingXmlRulesDisplaycmd(uiAssemblyDoc_c* document, moComponent_c* reference,
                                                     CStringArray& names, sgPointHandle& point, int)
    : xmlRulesDisplayCmd_c(document), m_names(names), m_point(point) {
    setDroppedReference(reference);
    // The route of the sketch being edited, else of the drop point's sketch.
    sgSketch* sk = point.getSketch();
    moFabricatedRoute_c* route = nullptr;
    if (moModel_c* edited = document ? document->getEditTargetModel() : nullptr; isRouteAssembly(edited))
        route = static_cast<moRouteAssembly_c*>(edited)->getRoute();
    moModel_c* model = reference ? reference->getModel(0) : nullptr;
    if (!route || !sk || !point.isValid() || !model) return;
    suDynamicArray<sgEntHandle> at;
    point.getEntitiesUsingPoint(-1, 1, nullptr, &at);
    for (const sgEntHandle& e : at) {
        if (e.getType() != sgEntHandle::typeLine) continue;
        const sgSegmentHandle line(e);
        const double diameter = route->getSegmentDiameter(&e);
        for (const moConnectionPoint_c* cp : model->getConnectionPoints()) {
            if (!cp || cp->isSuppressed()) continue;
            if (!line.isPointOnEnt(reference->getTransform().transform(cp->getPoint()))) continue;
            // The route's values of the line, else the connection point's.
            m_sizes.push_back(diameter);
            m_firstValues.push_back(diameter > 0.0 ? diameter : cp->getDiameter());
            m_secondValues.push_back(0.0);
            break;
        }
    }
}

void routingXmlRulesDisplaycmd::ManipulateList(suRulesLayoutArray_c& rows, const CString& text) {
    if (!counted(m_sizes) && !counted(m_firstValues) && m_names.GetSize() == 0) return;
    suRulesLayoutArray_c::row_s* first = rows.GetAt(0);
    if (!first) return;
    if (!counted(m_sizes) && !counted(m_firstValues)) {
        MatchListToNames(rows);
        return;
    }
    const std::vector<double> values = counted(m_sizes) ? m_sizes : m_firstValues;
    moComponent_c* ref = getDroppedReference();
    moModel_c* model = ref ? ref->getModel(0) : nullptr;
    const CString config = model && model->configurationMgr() ? model->configurationMgr()->getActiveName() : CString();
    suRulesLayoutArray_c::row_s* last = rows.GetAt(rows.GetSize() - 1);
    for (size_t i = 0; i < first->choices.size();) {
        double choice = 0.0;
        if (std::swscanf(first->choices[i].str().c_str(), L"%lf", &choice) != 1) choice = 0.0;
        const bool matches =
            std::any_of(values.begin(), values.end(), [&](double v) { return std::fabs(v - choice) <= kSameValue; });
        if (!matches) {
            first->choices.erase(first->choices.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        first->selected = first->choices[i];
        if (last) {
            last->selected = config;
            if (last->choices.size() > 1) {
                wchar_t shown[64];
                std::swprintf(shown, 64, L"%.1f", choice);
                std::erase_if(last->choices,
                              [&](const CString& c) { return c.str().find(shown) == std::wstring::npos; });
            }
        }
        ++i;
    }
    hostLogLine("rules narrowed " + toUtf8(text.str()) + " to " + std::to_string(first->choices.size()) + " choices");
}

void routingXmlRulesDisplaycmd::MatchListToNames(suRulesLayoutArray_c& rows) {
    suRulesLayoutArray_c::row_s* first = rows.GetAt(0);
    suRulesLayoutArray_c::row_s* last = rows.GetAt(rows.GetSize() - 1);
    if (!first) return;
    const std::wstring prefix = ut_LoadString(kSizePrefix).str();
    for (size_t i = 0; i < first->choices.size();) {
        std::wstring choice = first->choices[i].str();
        if (!prefix.empty())
            for (size_t at; (at = choice.find(prefix)) != std::wstring::npos;) choice.erase(at, prefix.size());
        first->choices[i] = CString(choice.c_str());
        int found = -1;
        for (int n = 0; n < m_names.GetSize() && found < 0; ++n) {
            std::wstring reversed = m_names.GetAt(n).str();
            std::reverse(reversed.begin(), reversed.end());
            if (reversed.rfind(choice, 0) == 0) found = n;
        }
        if (found < 0) {
            first->choices.erase(first->choices.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        first->selected = first->choices[i];
        if (last) last->selected = m_names.GetAt(found);
        ++i;
    }
}

int routingXmlRulesDisplaycmd::iRun() {
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    // The page library reaches the command by itself: the closure is not
    // handed to the loader, and it goes when the run is over.
    dveRoutingPropClosure_c closure(active, nullptr, nullptr, nullptr, 0, nullptr);
    dlgLoader_c(kRulesPage, L"qmlRoutingDve", active, nullptr);
    moComponent_c* ref = getDroppedReference();
    setConfigurationName(ref ? ref->getReferencedConfiguration() : CString());
    return 1;
}

void routingXmlRulesDisplaycmd::iAbort() {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (getDocument() && top) uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
}

void routingXmlRulesDisplaycmd::iDone() {
    moComponent_c* dropped = getDroppedReference();
    if (m_followUp < 0 || !dropped || !getDocument()) return;
    uiSelectionMan_c* sel = getDocument()->getSelectionMan();
    sel->clear(1, 1, 1, 0, 0, 1);
    auto* item = new uoSelectedObj_c(uoSelType_component, dropped, getDocument()->activeBrepView());
    item->setComponents(dropped, dropped);
    sel->submit(item, 1, 1);
    postCommandToMainWindow(static_cast<unsigned>(m_followUp));
}
