/*
 * Narrows the choices of a rules page to those that suit the route a component is dropped on. The
 * constructor measures the route lines at the drop point and fills three parallel lists, which
 * ManipulateList later reads together with the names passed in. Sizes take precedence over first
 * values, and names count when neither list is usable. For a rule about some other value, the
 * measured numbers are first traded for the value held by a fitting configuration of the dropped
 * part. iRun loads the page, iAbort rebuilds the browser tree, and iDone hands the component on to
 * a follow-up command.
 */
#include "editing/routingXmlRulesDisplaycmd.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "model/moBaseConfiguration.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteOfSketch.h"
#include "routing/moRoutingResourceTranslator.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"
#include "ui/CMainFrame.h"
#include "ui/dlgLoader.h"
#include "ui/modelDocSketch.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

IMPLEMENT_DYNAMIC(routingXmlRulesDisplaycmd, xmlRulesDisplayCmd_c)

namespace {
constexpr int kSizePrefix = 11778;
// Absolute tolerance for comparing a number parsed from a choice's text with a recorded value. The
// search through configurations does not use it and compares exactly.
constexpr double kSameValue = 1e-8;
// Applied to the sizes but not to the first values, so the two lists are in different units and
// must not be mixed.
constexpr double kInchesPerMetre = 39.37007874;
// Routing string kinds of the rule dimensions: a connection point's
// diameter (and its older name) on the connection point, and the route's
// size on the route point.
constexpr int kDiameterDimension = 35;
constexpr int kOlderDiameterDimension = 36;
constexpr int kSizeDimension = 42;
constexpr int kSizeFeature = 43;
constexpr int kConnectionPoint = 58;

// A list whose first value is exactly 0.0 holds nothing usable.
bool counted(const std::vector<double>& v) {
    return !v.empty() && v.front() != 0.0;
}
}  // namespace

routingXmlRulesDisplaycmd::routingXmlRulesDisplaycmd(uiAssemblyDoc_c* document, moComponent_c* reference,
                                                     CStringArray& names, sgPointHandle& point, int)
    : xmlRulesDisplayCmd_c(document), m_names(names), m_point(point) {
    // Set ahead of the early return below, so droppedModel() finds the component even when no
    // route data could be gathered.
    setDroppedReference(reference);
    // The route of the sketch being edited, else of the drop point's sketch:
    // the drop may come while the top assembly is the edit target.
    sgSketch* sk = point.getSketch();
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    if (!active) active = document;
    uoSketch* inProgress = active ? modelDocSketch_c::moSketchInProgr(active) : nullptr;
    moFabricatedRoute_c* route = inProgress ? moRouteOfSketch(inProgress->getSketch()) : nullptr;
    if (!route) route = moRouteOfSketch(sk);
    // The edited assembly's own route is the last resort, tried when neither sketch gave one. The
    // type check in the condition is what permits the static_cast.
    if (moModel_c* edited = document ? document->getEditTargetModel() : nullptr; !route && isRouteAssembly(edited))
        route = static_cast<moRouteAssembly_c*>(edited)->getRoute();
    moModel_c* model = reference ? reference->getModel(0) : nullptr;
    // A null reference leaves model null and so ends here, which lets the loop below use reference
    // without a check. The three lists then stay empty.
    if (!route || !sk || !point.isValid() || !model) return;
    suDynamicArray<sgEntHandle> at;
    point.getEntitiesUsingPoint(-1, 1, nullptr, &at);
    for (const sgEntHandle& e : at) {
        if (e.getType() != sgEntHandle::typeLine) continue;
        const sgSegmentHandle line(e);
        // The route's display data of the line keeps its radius in inches.
        const double radiusInches = route->getSegmentDiameter(&e) / 2.0 * kInchesPerMetre;
        double diameter = 0.0, bendRadius = 0.0;
        // Both values must be answered. If the bend radius is not, the diameter just read is
        // dropped too and the connection point's diameter is used, with 0.0 as bend radius.
        const int answered = route->getLineValue(&e, moBaseRouteProperty_c::valDiameter, &diameter) &&
                             route->getLineValue(&e, moBaseRouteProperty_c::valBendRadius, &bendRadius);
        for (const moConnectionPoint_c* cp : model->getConnectionPoints()) {
            if (!cp || cp->isSuppressed()) continue;
            // The connection point is given in the part's own space, so it is moved by the
            // component's transform before it is tested against the line.
            if (!line.isPointOnEnt(reference->getTransform().transform(cp->getPoint()))) continue;
            // The route's values of the line, else the connection point's.
            m_sizes.push_back(2.0 * radiusInches);
            m_firstValues.push_back(answered ? diameter : cp->getDiameter());
            m_secondValues.push_back(answered ? bendRadius : 0.0);
            // One matching connection point is enough for a line. Stopping here keeps a single
            // entry per line, so the same index in the three lists means the same line.
            break;
        }
    }
}

void routingXmlRulesDisplaycmd::ManipulateList(suRulesLayoutArray_c& rows, const CString& text) {
    const bool sizes = counted(m_sizes), firsts = counted(m_firstValues);
    // With nothing to compare against, the rows are left as they came.
    if (!sizes && !firsts && m_names.GetSize() == 0) return;
    suRulesLayoutArray_c::row_s* first = rows.GetAt(0);
    if (!first) return;
    if (!sizes && !firsts) {
        MatchListToNames(rows);
        return;
    }
    const bool useFirstValues = !sizes;
    // A copy, because the reduction below overwrites the list and the recorded values must survive
    // for the next call.
    std::vector<double> values = useFirstValues ? m_firstValues : m_sizes;
    const CString dimension = GetRuleDimensionName(text, useFirstValues);
    moModel_c* model = droppedModel();
    const CString config = model && model->configurationMgr() ? model->configurationMgr()->getActiveName() : CString();
    // A rule about another value of the part: the configuration that fits
    // the route gives the value to keep.
    if (text.str().find(dimension.str()) == std::wstring::npos)
        ReduceValuesByConfigurations(values, dimension, text, useFirstValues);
    // No configuration fitted the route: the rows keep their full choices instead of being
    // emptied.
    if (values.empty()) return;
    suRulesLayoutArray_c::row_s* last = rows.GetAt(rows.GetSize() - 1);
    for (size_t i = 0; i < first->choices.size();) {
        double choice = 0.0;
        // Reads the leading number of the choice, so "0.5 in" gives 0.5. Text that does not start
        // with a number counts as 0.0.
        if (std::swscanf(first->choices[i].str().c_str(), L"%lf", &choice) != 1) choice = 0.0;
        const bool matches =
            std::any_of(values.begin(), values.end(), [&](double v) { return std::fabs(v - choice) <= kSameValue; });
        if (!matches) {
            // The index stays put after an erase, since the next choice has moved into this place.
            first->choices.erase(first->choices.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Overwritten at each match, so the last matching choice ends up selected.
        first->selected = first->choices[i];
        if (last) {
            last->selected = config;
            if (last->choices.size() > 1) {
                wchar_t shown[64];
                // The last row is filtered by the number as text with one decimal: a choice of 2
                // keeps the entries containing "2.0". A list of one entry is not filtered.
                std::swprintf(shown, 64, L"%.1f", choice);
                std::erase_if(last->choices,
                              [&](const CString& c) { return c.str().find(shown) == std::wstring::npos; });
            }
        }
        ++i;
    }
    hostLogLine("rules narrowed " + toUtf8(text.str()) + " to " + std::to_string(first->choices.size()) + " choices");
}

moModel_c* routingXmlRulesDisplaycmd::droppedModel() const {
    moComponent_c* ref = getDroppedReference();
    return ref ? ref->getModel(0) : nullptr;
}

CString routingXmlRulesDisplaycmd::GetRuleDimensionName(const CString& text, bool firstValues) const {
    using T = moRoutingResourceTranslator_c;
    std::vector<moConnectionPoint_c*> cps;
    moFabRouteCompFactory_c::getValidConnPoints(droppedModel(), &cps);
    if (cps.empty()) return CString();
    int kind = 0;
    CString sequence;
    T::findRoutingStringEnumAndSequenceString(cps.front()->getName(), &kind, &sequence);
    // The sequence part comes from the name of the first valid connection point, and the string
    // built from it ties the size to that point.
    if (!firstValues) return T::getCorrespondingString(kSizeDimension, kSizeFeature, sequence);
    CString name = T::getCorrespondingString(kDiameterDimension, kConnectionPoint, sequence);
    if (text.str().find(name.str()) == std::wstring::npos) {
        // A part made with the older name of the diameter.
        const CString older = T::getCorrespondingString(kOlderDiameterDimension, kConnectionPoint, sequence);
        // The older name replaces the current one only if the text begins with it. An empty name
        // would pass that prefix test for any text, hence the check before it.
        if (!older.IsEmpty() && text.str().rfind(older.str(), 0) == 0) name = older;
    }
    return name;
}

void routingXmlRulesDisplaycmd::ReduceValuesByConfigurations(std::vector<double>& values, const CString& dimension,
                                                             const CString& text, bool firstValues) const {
    moModel_c* model = droppedModel();
    moConfigurationMgr_c* mgr = model ? model->configurationMgr() : nullptr;
    std::vector<CString> names;
    // Without a configuration manager names stays empty, the loop does not run, and values comes
    // out empty.
    if (mgr) mgr->getConfigurationsList(3, 1, &names);
    std::vector<double> collected;
    for (const CString& n : names) {
        const moBaseConfiguration_c config(model, mgr->getConfigFromList(n));
        double v = 0.0;
        if (!config.getValueOfDimension(dimension, &v)) continue;
        if (!firstValues) v *= kInchesPerMetre;
        // The route's own number, not one near it.
        if (std::find(values.begin(), values.end(), v) == values.end()) continue;
        double read = 0.0;
        // The rule text is tried as a dimension first, and as a custom property only if the
        // configuration has no such dimension.
        if (config.getValueOfDimension(text, &read)) {
            collected.push_back(read);
            continue;
        }
        const std::wstring& t = text.str();
        const size_t at = t.find(L'@');
        CString property;
        // For "A@B" the property asked for is "B"; without an "@" it is the whole text. A property
        // that does not start with a number adds nothing.
        if (config.getProperty(CString(t.substr(at == std::wstring::npos ? 0 : at + 1).c_str()), &property) &&
            std::swscanf(property.str().c_str(), L"%lf", &read) == 1)
            collected.push_back(read);
    }
    values.clear();
    // Several configurations may fit; the first in list order decides.
    if (!collected.empty()) values.push_back(collected.front());
}

void routingXmlRulesDisplaycmd::MatchListToNames(suRulesLayoutArray_c& rows) {
    suRulesLayoutArray_c::row_s* first = rows.GetAt(0);
    suRulesLayoutArray_c::row_s* last = rows.GetAt(rows.GetSize() - 1);
    if (!first) return;
    const std::wstring prefix = ut_LoadString(kSizePrefix).str();
    for (size_t i = 0; i < first->choices.size();) {
        std::wstring choice = first->choices[i].str();
        // An empty prefix would be found at position 0 forever and erase nothing, so the loop
        // would not end without this check.
        if (!prefix.empty())
            for (size_t at; (at = choice.find(prefix)) != std::wstring::npos;) choice.erase(at, prefix.size());
        // The shortened text is stored back, so the row shows its choices without the prefix.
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
        // The last row gets the full name from the caller's list, the first one that fits. As with
        // the first row, a later choice that matches replaces it.
        if (last) last->selected = m_names.GetAt(found);
        ++i;
    }
}

int routingXmlRulesDisplaycmd::iRun() {
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    // The page library reaches the command by itself: the closure is not
    // handed to the loader, and it goes when the run is over.
    dveRoutingPropClosure_c closure(active, nullptr, nullptr, nullptr, 0, nullptr);
    dlgLoader_c(kPageRules, L"qmlRoutingDve", active, nullptr);
    moComponent_c* ref = getDroppedReference();
    // Read after the loader statement has finished. Without a component the configuration name is
    // set to empty.
    setConfigurationName(ref ? ref->getReferencedConfiguration() : CString());
    return 1;
}

void routingXmlRulesDisplaycmd::iAbort() {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (getDocument() && top) uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
}

void routingXmlRulesDisplaycmd::iDone() {
    moComponent_c* dropped = getDroppedReference();
    // The initial -1 means no follow-up; 0 is accepted as a command id.
    if (m_followUp < 0 || !dropped || !getDocument()) return;
    uiSelectionMan_c* sel = getDocument()->getSelectionMan();
    // The old selection is cleared and the component submitted before the command is posted, so
    // the selection is already in place for it.
    sel->clear(1, 1, 1, 0, 0, 1);
    auto* item = new uoSelectedObj_c(uoSelType_component, dropped, getDocument()->activeBrepView());
    item->setComponents(dropped, dropped);
    sel->submit(item, 1, 1);
    postCommandToMainWindow(static_cast<unsigned>(m_followUp));
}
