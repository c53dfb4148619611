// The piping component file's header and pipeline block, and the component properties records read.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "fabrication/reportIds.h"
#include "fabrication/routeFittingsAtPoints.h"
#include "fabrication/uiPcfWriter.h"
#include "fabrication/uiPcfWriterParts.h"
#include "geom/mgLine.h"
#include "geom/mgLineIntersection.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moBaseConfiguration.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRouteExternalAxes.h"
#include "model/moRoutePoint.h"
#include "resources/stringTable.h"
#include "routeservices/isNotConstructionGeometry.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moWeldGapMgr.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgRefWrapper.h"
#include "sketch/sgSketch.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/suDocumentProperties.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteOutputDlg.h"
#include "ui/uiTextDialog.h"
#include "win/files.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <tuple>

using namespace std::string_view_literals;
using namespace pcfWriterParts;

namespace {

// Names the text a configuration shows for a property value it cannot
// evaluate (its next-to-last line).
constexpr int kMsgUnevaluatedProperty = 34236;

const std::wstring* propertyIn(const std::map<std::wstring, std::wstring>& properties, const std::wstring& key) {
    auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

// The names every component is asked for, in the models' lower case, by
// their slots (uiPcfWriter_c::prop_e).
const std::wstring kPropSkeyName = L"isogenskey", kPropBomName = L"isogenbom", kPropBomPartNoName = L"qmbompartno",
                   kPropDescriptionName = L"isogendescription", kPropProjectName = L"project",
                   kPropRevisionName = L"revision", kPropWeightName = L"isogenweight", kPropWeightShortName = L"weight";
const std::wstring* const kPropNames[uiPcfWriter_c::kPropCount] = {
    &kPropSkeyName,    &kPropBomName,      &kPropBomPartNoName, &kPropDescriptionName,
    &kPropProjectName, &kPropRevisionName, &kPropWeightName,    &kPropWeightShortName};
// The same names in their order, with their slots: made at the first
// look-up, when the names are there.
using sortedNames_t = std::array<std::pair<const std::wstring*, size_t>, uiPcfWriter_c::kPropCount>;
const sortedNames_t& sortedPropNames() {
    static const sortedNames_t names = [] {
        sortedNames_t n;
        for (size_t k = 0; k < n.size(); ++k) n[k] = {kPropNames[k], k};
        std::sort(n.begin(), n.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
        return n;
    }();
    return names;
}
// Up to this many properties a model's are walked rather than looked up
// name by name.
constexpr size_t kWalkedProperties = 4 * uiPcfWriter_c::kPropCount;

}  // namespace

// ---- header and pipeline block ---------------------------------------------------

void uiPcfWriter_c::writeHeader(const CString& unitText) {
    CString unit = unitText;
    unit.MakeUpper();
    line(L"ISOGEN-FILES isogen.fls");
    lineF(L"UNITS-BORE %s", unit);
    lineF(L"UNITS-CO-ORDS %s", unit);
    lineF(L"UNITS-BOLT-LENGTH %s", unit);
    lineF(L"UNITS-BOLT-DIA %s", unit);
    line(unit == L"INCH" ? L"UNITS-WEIGHT LBS" : L"UNITS-WEIGHT KGS");
    lineF(L"SYSTEM-ISOMETRIC-REFERENCE %s", cleanValue(suFullPath_c(m_outputPath).getName()));
}

void uiPcfWriter_c::writePipelineAttributes(moModel_c* model) {
    lineF(L"PIPELINE-REFERENCE %s", cleanValue(suFullPath_c(m_outputPath).getName()));
    struct row_s {
        const wchar_t* keyword;
        const wchar_t* property;
        int first, last;  // index range; -1 for a row without index
    };
    static const row_s rows[] = {
        {L"BATCH", L"IsogenBatch", -1, -1},
        {L"AREA", L"IsogenArea", -1, -1},
        {L"ATTRIBUTE", L"IsogenAttribute", 0, 98},
        {L"BEND-RADIUS", L"IsogenBendRadius", -1, -1},
        {L"DATE-DMY", L"IsogenDateDMY", -1, -1},
        {L"HIGHEST-PART-NUMBER", L"IsogenHighestPartNumber", -1, -1},
        {L"HIGHEST-SPOOL-NUMBER", L"IsogenHighestSpoolNumber", -1, -1},
        {L"HIGHEST-WELD-NUMBER", L"IsogenHighestWeldNumber", -1, -1},
        {L"HIGHEST-WELD-SUPPORT-NUMBER", L"IsogenHighestWeldSupportNumber", -1, -1},
        {L"INSULATION-SPEC", L"IsogenInsulationSpec", -1, -1},
        {L"ITEM-ATTRIBUTE", L"IsogenItemAttribute", 0, 8},
        {L"MISC-SPEC", L"IsogenMiscSpec", 1, 4},
        {L"NOMINAL-CLASS", L"IsogenNominalClass", -1, -1},
        {L"NOMINAL-RATING", L"IsogenNominalRating", -1, -1},
        {L"OFFSET-IMPERIAL", L"IsogenOffsetImperial", -1, -1},
        {L"OFFSET-METRIC", L"IsogenOffsetMetric", -1, -1},
        {L"OUTPUT-FILE-NAME", L"IsogenOutputFileName", -1, -1},
        {L"PAINTING-SPEC", L"IsogenPaintingSpec", -1, -1},
        {L"PIPELINE-TEMP", L"IsogenPipelineTemp", -1, -1},
        {L"PIPELINE-TYPE", L"IsogenPipelineType", -1, -1},
        {L"PIPING-SPEC", L"IsogenPipingSpec", -1, -1},
        {L"PROJECT-IDENTIFIER", L"IsogenProjectIdentifier", -1, -1},
        {L"REPLOT", L"IsogenReplot", -1, -1},
        {L"REVISION", L"IsogenRevision", -1, -1},
        {L"SPECIFIC-GRAVITY", L"IsogenSpecificGravity", -1, -1},
        {L"SPOOL-PREFIX", L"IsogenSpoolPrefix", -1, -1},
        {L"START-CO-ORDS", L"IsogenStartCoords", -1, -1},
        {L"SUPPORT-WELD-PREFIX-ERECTION", L"IsogenSupportWeldPrefixErection", -1, -1},
        {L"SUPPORT-WELD-PREFIX-FABRICATION", L"IsogenSupportWeldPrefixFabrication", -1, -1},
        {L"SUPPORT-WELD-PREFIX-OFFSHORE", L"IsogenSupportWeldPrefixOffshore", -1, -1},
        {L"TRACING-SPEC", L"IsogenTracingSpec", -1, -1},
        {L"WELD-PREFIX-ERECTION", L"IsogenWeldPrefixErection", -1, -1},
        {L"WELD-PREFIX-FABRICATION", L"IsogenWeldPrefixFabrication", -1, -1},
        {L"WELD-PREFIX-GENERAL", L"IsogenWeldPrefixGeneral", -1, -1},
        {L"WELD-PREFIX-OFFSHORE", L"IsogenWeldPrefixOffshore", -1, -1},
    };
    if (!model) return;
    // The names the model has at all, in lower case, gathered once: of the
    // many names asked for, a model has few, and only those are looked up.
    std::set<std::wstring> present;
    for (const auto& entry : model->customProperties()) present.insert(entry.first);
    if (moConfigurationMgr_c* configs = model->configurationMgr())
        if (const auto* c = configs->getConfiguration(configs->getActiveIndex()))
            for (const auto& entry : c->properties) present.insert(entry.first);
    if (suDocumentProperties* props = documentPropertiesOf(model))
        for (suOlePropertySection* section : {&props->getCustomProperties(), &props->getSecondSection()})
            for (const suOleProperty& p : section->GetList()) {
                const std::wstring& n = p.GetName();
                const size_t b = n.find_first_not_of(L" \t\r\n");
                if (b == std::wstring::npos) continue;
                lowerInto(m_key, n.substr(b, n.find_last_not_of(L" \t\r\n") - b + 1).c_str());
                present.insert(m_key);
            }
    std::wstring base, name;
    for (const row_s& row : rows) {
        // A row none of whose names the model has is passed over whole.
        lowerInto(base, row.property);
        if (auto first = present.lower_bound(base); first == present.end() || !first->starts_with(base)) continue;
        for (int i = row.first; i <= row.last; ++i) {
            name = base;
            if (i >= 0) name += std::to_wstring(i);
            if (!present.count(name)) continue;
            CString suffix;
            if (i >= 0) suffix.Format(L"%d", i);
            CString value;
            if (getCustomProperty(model, CString(row.property) + suffix, &value))
                line(L"    " + CString(row.keyword) + suffix + L" " + cleanValue(value));
        }
    }
}

mgPoint_c uiPcfWriter_c::getRouteStartPoint() const {
    moFabricatedRoute_c* route = m_source.route;
    if (!route) return {};
    if (!route->getTubes().empty()) {
        // Each tube in turn: the last one that has segments decides.
        mgPoint_c start;
        for (moFabRouteTubeRef_c* tube : route->getTubes())
            if (tube && !tube->getTubeSegments().empty())
                start = sgSegmentHandle(tube->getTubeSegments().front()).getStartPoint();
        return start;
    }
    if (!route->getPipes().empty()) {
        moFabRoutePipeRef_c* first = route->getPipes().front();
        if (first && first->getLineHandle()) return first->getLineHandle()->getLineStartPoint();
        return {};
    }
    // The fittings in the order the file writes them: spool by spool, each
    // spool where the route first reaches it.
    suObArray& fittings = route->getSkConArray();
    std::vector<std::pair<CString, std::vector<moFabRouteCompFactory_c*>>> bySpool;
    for (int i = 0; i < fittings.GetSize(); ++i) {
        auto* ref = static_cast<moFabRouteCompFactory_c*>(fittings.GetAt(i));
        const CString spool = ref && ref->getComponent() ? ref->getComponent()->getSpoolReference() : CString();
        auto it = std::find_if(bySpool.begin(), bySpool.end(),
                               [&](const auto& s) { return s.first.CompareNoCase(spool.GetString()) == 0; });
        if (it == bySpool.end()) it = bySpool.insert(bySpool.end(), {spool, {}});
        it->second.push_back(ref);
    }
    for (const auto& group : bySpool)
        for (moFabRouteCompFactory_c* ref : group.second) {
            moModel_c* model = ref && ref->getComponent() ? ref->getComponent()->getModel(0) : nullptr;
            if (model && !model->getConnectionPoints().empty()) return model->getConnectionPoints().front()->getPoint();
        }
    return {};
}

bool uiPcfWriter_c::getCustomProperty(moModel_c* model, const CString& name, CString* value,
                                      const wchar_t* second) const {
    if (!model || !value) return false;
    // A value the caller already holds stands.
    if (!value->IsEmpty()) return true;
    lowerInto(m_key, name.GetString());
    if (second) lowerInto(m_key2, second);
    return findProperty(model, m_key, value, second ? &m_key2 : nullptr);
}

const uiPcfWriter_c::modelProps_s& uiPcfWriter_c::propsOf(moModel_c* model) const {
    modelProps_s& m = m_props;
    if (m.model == model) return m;
    m = modelProps_s();
    m.model = model;
    if (!model) return m;
    // The names a record asks for are looked up in the model's properties
    // and its active configuration's, not found by a walk of them all, when
    // a part carries many properties a record never asks for. A part's few
    // properties (most parts, every copy the rebuild makes of a library
    // part) are met in one walk beside the names in their order: a look-up
    // per name would pass most of them several times. The attribute names
    // sit together in the properties' order.
    auto pass = [](const std::map<std::wstring, std::wstring>& properties,
                   std::array<const std::wstring*, kPropCount>& out,
                   std::vector<std::pair<int, const std::wstring*>>& attributes) {
        if (properties.size() <= kWalkedProperties) {
            const sortedNames_t& sorted = sortedPropNames();
            size_t k = 0;
            for (const auto& [name, value] : properties) {
                if (name.starts_with(kAttributePrefix)) {
                    if (const int a = attributeIndex(name); a >= 0) attributes.emplace_back(a, &value);
                    continue;
                }
                while (k < kPropCount && *sorted[k].first < name) ++k;
                if (k == kPropCount) break;
                if (*sorted[k].first == name) out[sorted[k].second] = &value;
            }
            return;
        }
        for (size_t k = 0; k < kPropCount; ++k)
            if (auto it = properties.find(*kPropNames[k]); it != properties.end()) out[k] = &it->second;
        for (auto it = properties.lower_bound(kAttributePrefix);
             it != properties.end() && it->first.starts_with(kAttributePrefix); ++it)
            if (const int a = attributeIndex(it->first); a >= 0) attributes.emplace_back(a, &it->second);
    };
    pass(model->customProperties(), m.own, m.ownAttributes);
    m.document = documentPropertiesOf(model);
    if (moConfigurationMgr_c* configs = model->configurationMgr())
        if (const auto* c = configs->getConfiguration(configs->getActiveIndex())) {
            m.withConfiguration = true;
            pass(c->properties, m.configured, m.configuredAttributes);
        }
    return m;
}

suDocumentProperties* uiPcfWriter_c::documentPropertiesOf(const moModel_c* model) const {
    CAmApp* app = model ? am_GetApp() : nullptr;
    if (!app) return nullptr;
    if (m_documentsIndexed != app->documents().size()) {
        m_documentOfModel.clear();
        for (uiModelDoc_c* doc : app->documents())
            if (doc && doc->getModel()) m_documentOfModel.emplace(doc->getModel(), doc);
        m_documentsIndexed = app->documents().size();
    }
    auto it = m_documentOfModel.find(model);
    return it == m_documentOfModel.end() ? nullptr : suDocumentProperties::of(it->second, 0);
}

bool uiPcfWriter_c::documentProperty(suDocumentProperties* props, const std::wstring& name, const std::wstring* second,
                                     std::wstring* out) {
    if (!props) return false;
    // The custom section first, then the second one; the first property
    // whose trimmed name is either name, in any case.
    for (suOlePropertySection* section : {&props->getCustomProperties(), &props->getSecondSection()})
        for (const suOleProperty& p : section->GetList()) {
            const std::wstring& n = p.GetName();
            const size_t b = n.find_first_not_of(L" \t\r\n");
            if (b == std::wstring::npos) continue;
            const std::wstring trimmed = n.substr(b, n.find_last_not_of(L" \t\r\n") - b + 1);
            if (!equalNoCase(trimmed, name) && !(second && equalNoCase(trimmed, *second))) continue;
            CString text;
            ConvertValueToString(p, section->GetCodePage(), &text);
            *out = text.str();
            return true;
        }
    return false;
}

bool uiPcfWriter_c::findProperty(moModel_c* model, const std::wstring& name, CString* value,
                                 const std::wstring* second) const {
    if (!model || !value) return false;
    // The property sections of the model's open document first, by either
    // name; then the model's own property, else its second name; an empty
    // one is looked for in the active configuration, by either name.
    const std::wstring* v = nullptr;
    if (documentProperty(documentPropertiesOf(model), name, second, &m_documentText) && !m_documentText.empty())
        v = &m_documentText;
    if (!v) v = propertyIn(model->customProperties(), name);
    if (!v && second) v = propertyIn(model->customProperties(), *second);
    if ((!v || v->empty()) && model->configurationMgr()) {
        const moBaseConfiguration_c active = moBaseConfiguration_c::active(model->configurationMgr());
        if (active.isValid()) {
            const CString& unevaluated = unevaluatedPropertyText();
            if (!name.empty() && active.getCustomProperty(CString(name), &m_configText, unevaluated))
                v = &m_configText.str();
            if ((!v || v->empty()) && second && !second->empty() &&
                active.getCustomProperty(CString(*second), &m_configText, unevaluated))
                v = &m_configText.str();
        }
    }
    return trimmedValue(v, value);
}

const CString& uiPcfWriter_c::unevaluatedPropertyText() {
    // The text a configuration shows for a property value it cannot
    // evaluate is the next-to-last line of its message (the first line when
    // there is one line break, none when there is no line break).
    static const CString text = [] {
        std::wstring t = ut_LoadString(kMsgUnevaluatedProperty).str();
        const size_t last = t.rfind(L'\n');
        if (last == std::wstring::npos) return CString();
        t.erase(last);
        const size_t before = t.rfind(L'\n');
        return CString(before == std::wstring::npos ? t : t.substr(before + 1));
    }();
    return text;
}

bool uiPcfWriter_c::trimmedValue(const std::wstring* v, CString* value) {
    std::wstring_view text;
    if (!trimmedText(v, &text)) {
        value->Empty();
        return false;
    }
    value->str().assign(text);
    return true;
}

bool uiPcfWriter_c::trimmedText(const std::wstring* v, std::wstring_view* text) {
    // Every record trims several values: blanks, tabs and line ends off
    // both ends, by hand rather than by a search of a set each time.
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    const wchar_t* b = v ? v->data() : nullptr;
    const wchar_t* e = v ? b + v->size() : nullptr;
    while (b != e && blank(*b)) ++b;
    while (e != b && blank(e[-1])) --e;
    if (b == e) {
        *text = {};
        return false;
    }
    *text = std::wstring_view(b, static_cast<size_t>(e - b));
    return true;
}

bool uiPcfWriter_c::findProperty(moModel_c* model, int name, CString* value, int second) const {
    std::wstring_view text;
    if (!value) return false;
    if (!findText(model, name, &text, second)) {
        value->Empty();
        return false;
    }
    value->str().assign(text);
    return true;
}

bool uiPcfWriter_c::findText(moModel_c* model, int name, std::wstring_view* text, int second) const {
    *text = {};
    if (!model) return false;
    // As the look-up by name above, from the one pass. The text stays in
    // the model, which nothing changes while the file is written.
    const modelProps_s& m = propsOf(model);
    const std::wstring* v = nullptr;
    if (m.document &&
        documentProperty(m.document, *kPropNames[static_cast<size_t>(name)],
                         second >= 0 ? kPropNames[static_cast<size_t>(second)] : nullptr, &m_documentText) &&
        !m_documentText.empty())
        v = &m_documentText;
    if (!v) v = m.own[static_cast<size_t>(name)];
    if (!v && second >= 0) v = m.own[static_cast<size_t>(second)];
    if ((!v || v->empty()) && m.withConfiguration) {
        // A value the configuration cannot evaluate is no value.
        static const std::wstring none;
        auto configured = [&](int slot) {
            const std::wstring* f = m.configured[static_cast<size_t>(slot)];
            return f && moBaseConfiguration_c::readsUnevaluated(*f, unevaluatedPropertyText()) ? &none : f;
        };
        if (const std::wstring* f = configured(name)) v = f;
        if ((!v || v->empty()) && second >= 0)
            if (const std::wstring* f = configured(second)) v = f;
    }
    return trimmedText(v, text);
}

const CString& uiPcfWriter_c::getSkey(moComponent_c* comp) const {
    // A record asks for its component's key several times.
    if (comp && comp == m_skeyOf) return m_skey;
    m_skey.Empty();
    if (comp) findProperty(comp->getModel(0), kPropSkey, &m_skey);
    m_skeyOf = comp;
    return m_skey;
}

bool uiPcfWriter_c::componentTypeOfSkey(const CString& skey, CString* type) {
    const CString* found = skeyType(skey);
    *type = found ? *found : CString();
    return found != nullptr;
}

const CString* uiPcfWriter_c::skeyType(const CString& skey) {
    // Runs of parts share a key: the last one asked answers without a
    // look-up (the map's entries stay where they are).
    if (!m_lastSkeyType || m_lastSkeyType->first != skey.str()) {
        auto it = m_skeyTypes.find(skey.str());
        if (it == m_skeyTypes.end()) {
            std::pair<bool, CString> answer;
            answer.first = getComponentTypeFromSkey(skey, &answer.second);
            it = m_skeyTypes.emplace(skey.str(), answer).first;
        }
        m_lastSkeyType = &*it;
    }
    return m_lastSkeyType->second.first ? &m_lastSkeyType->second.second : nullptr;
}
