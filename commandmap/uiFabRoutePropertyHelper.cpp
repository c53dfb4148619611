#include "commandmap/uiFabRoutePropertyHelper.h"
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "commandmap/routeFileHelpers.h"
#include "commandmap/routeSelectionFlow.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "resources/stringTable.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteLibrary.h"
#include "routing/moRouteType.h"
#include "routing/moRoutingResourceTranslator.h"
#include "sketch/sgEntHandle.h"
#include "ui/dlgLoader.h"
#include "ui/modelDocInterface.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSketch.h"

#include <cmath>
#include <new>

namespace {
constexpr int kPageRouteProperties = 14520;
constexpr int kTextWaitForPage = 12773;

// Releases the call's reference of a closure.
void release(dveRoutingPropClosure_c* c) {
    if (c) c->release();
}

// A library part of the property: the file in the routing library folder,
// else the file name as given; null when neither is there.
const moRouteLibrary_c::part_s* libraryPart(const CString& fileName) {
    if (fileName.IsEmpty()) return nullptr;
    CString inLib = uiEnvironment_c::get()->getRouteLibPath(0) + L"\\" + fileName;
    if (fileExists(inLib)) return moRouteLibrary_c::part(inLib);
    return fileExists(fileName) ? moRouteLibrary_c::part(fileName) : nullptr;
}

bool holds(const CString& hay, const CString& needle) {
    return !needle.IsEmpty() && hay.Find(needle) >= 0;
}

// A library configuration as the main part reads it.
struct mainConfig_s {
    const moRouteLibrary_c::config_s* config = nullptr;
    CString pipeId;
    double od = 0.0, inner = 0.0, size = 0.0;
};

// A configuration of the property's size (its nominal size, or its outer
// diameter while it has none) whose outer diameter (read as `kind`) is at
// least its inner one and that has a pipe identifier.
bool ofPropertySize(const moRouteLibrary_c::config_s& c, const moBaseRouteProperty_c* p, int kind, mainConfig_s* out) {
    using dims = moRoutingResourceTranslator_c;
    mainConfig_s m;
    m.config = &c;
    m.pipeId = moRouteLibrary_c::text(c.props, L"Pipe Identifier");
    if (m.pipeId.IsEmpty() || !dims::getValueOfDimension(c.props, 2, kind, &m.od) ||
        !dims::getValueOfDimension(c.props, 1, kind, &m.inner) || m.od < m.inner)
        return false;
    const bool hasSize = dims::getValueOfDimension(c.props, 4, dims::kindNominalSize, &m.size) != 0;
    if (!hasSize) m.size = 0.0;
    if (p->nominalSize() > 0.0 ? !hasSize || std::fabs(m.size - p->nominalSize()) > 1e-7
                               : std::fabs(m.od - p->diameter()) > 1e-6)
        return false;
    *out = m;
    return true;
}

// The identifier wanted: one typed over the property's when switched on.
CString wantedIdentifier(const moBaseRouteProperty_c* p) {
    return p->isOverrideOn() && !p->overrideText().IsEmpty() ? p->overrideText() : p->componentId();
}

// Considered: its identifier holds the wanted one or its name the wanted
// configuration name, or any when the size changed.
bool considered(const mainConfig_s& m, const moBaseRouteProperty_c* p, int sizeChanged) {
    return holds(m.pipeId, wantedIdentifier(p)) || holds(m.config->name, p->configurationName()) || sizeChanged;
}

// Writes the chosen configuration; a new pipe takes the long-radius bend of
// its size.
void writeMainConfig(moBaseRouteProperty_c* p, const mainConfig_s& m, bool diameters) {
    const double size = m.size > 0.0 ? m.size : p->nominalSize();
    if (m.pipeId.CompareNoCase(p->componentId()) != 0 && size > 0.0)
        p->setValue(moBaseRouteProperty_c::valBendRadius, 1.5 * size);
    if (diameters) {
        p->setValue(moBaseRouteProperty_c::valDiameter, m.od);
        p->setInnerDiameter(m.inner);
        if (m.size > 0.0) p->setNominalSize(m.size);
        double wall = 0.0;
        if (moRouteLibrary_c::number(m.config->props, L"Wall Thickness", &wall))
            p->setValue(moBaseRouteProperty_c::valWallThickness, wall);
    }
    p->setComponentId(m.pipeId);
    p->setConfigurationName(m.config->name);
}

// The main part: of the considered configurations of the property's size
// the first is kept; one whose identifier and name both equal the wanted
// ones wins and ends the scan.
int resolveMainPart(moBaseRouteProperty_c* p, int sizeChanged) {
    const moRouteLibrary_c::part_s* part = libraryPart(p->partFileName());
    if (!part) return 0;
    const CString wanted = wantedIdentifier(p), wantedConfig = p->configurationName();
    mainConfig_s kept, m;
    for (const auto& c : part->configs) {
        if (!ofPropertySize(c, p, moRoutingResourceTranslator_c::kindLength, &m) || !considered(m, p, sizeChanged))
            continue;
        const bool exact =
            m.pipeId.CompareNoCase(wanted) == 0 && (wantedConfig.IsEmpty() || c.name.CompareNoCase(wantedConfig) == 0);
        if (!kept.config || exact) kept = m;
        if (exact) break;
    }
    if (!kept.config) return 0;
    writeMainConfig(p, kept, true);
    return 1;
}

// A duct's main part: every configuration that matches the section is
// written at once, so the last match in list order stays. Kinds 1 to 3
// match by width and height (a dimension the configuration lacks is not
// compared) and write no diameters; kind 4 matches as a pipe of the
// property's size with its section dimensions. Always 0: a duct's main part
// is never settled without the page.
int matchDuctSections(moBaseRouteProperty_c* p, int kind, int sizeChanged) {
    using dims = moRoutingResourceTranslator_c;
    const moRouteLibrary_c::part_s* part = libraryPart(p->partFileName());
    if (!part) return 0;
    for (const auto& c : part->configs) {
        mainConfig_s m;
        if (kind >= 1 && kind <= 3) {
            m.config = &c;
            m.pipeId = moRouteLibrary_c::text(c.props, L"Pipe Identifier");
            double w = 0.0, h = 0.0;
            const bool hasW = dims::getValueOfDimension(c.props, 35, dims::kindSection, &w) != 0;
            const bool hasH = dims::getValueOfDimension(c.props, 36, dims::kindSection, &h) != 0;
            if ((hasW && std::fabs(w - p->sectionWidth()) > 1e-7) ||
                (hasH && std::fabs(h - p->sectionHeight()) > 1e-7) || m.pipeId.IsEmpty())
                continue;
            p->setSection(hasW ? w : p->sectionWidth(), hasH ? h : p->sectionHeight());
            writeMainConfig(p, m, false);
        } else if (kind == 4) {
            if (ofPropertySize(c, p, dims::kindSection, &m) && considered(m, p, sizeChanged))
                writeMainConfig(p, m, true);
        }
    }
    return 0;
}

// The bend part is settled when the route takes no elbows or the elbow
// folder has one of the property's size.
int resolveBendPart(const moFabricatedRoute_c* route, moBaseRouteProperty_c* p) {
    if (p->elbowFolder().IsEmpty()) return 1;
    CString folder = route->changeFittingFileNameToFullPath(p->elbowFolder());
    return moRouteLibrary_c::findPart(folder, p->diameter(), 90.0).IsEmpty() ? 0 : 1;
}

void freeAll(std::vector<sgEntHandle*>& v) {
    for (sgEntHandle* e : v) delete e;
    v.clear();
}

// A property the user asked to be the route's default becomes it (a copy:
// the map owns its default).
void takeNewDefault(moPropertySketchMap_c* map, moBaseRouteProperty_c* p) {
    if (!p->isNewDefault()) return;
    p->setNewDefault(0);
    auto* copy = new moBaseRouteProperty_c(*p);
    copy->setPending(0);
    map->setDefaultProperty(copy);
}

void updateMapIfNeeded(moPropertySketchMap_c* map) {
    if (map && map->needsUpdate()) map->update();
}
}  // namespace

std::uint32_t uiFabRoutePropertyHelper_c::iInstanceCount = 0;

uiFabRoutePropertyHelper_c::uiFabRoutePropertyHelper_c(moFabricatedRoute_c* route, uiAssemblyDoc_c* doc)
    : m_route(route), m_doc(doc) {
    ++iInstanceCount;
}

uiFabRoutePropertyHelper_c::~uiFabRoutePropertyHelper_c() {
    --iInstanceCount;
}

void uiFabRoutePropertyHelper_c::iDoDialog(moBaseRouteProperty_c* property, void* firstObject,
                                           const std::vector<sgEntHandle*>* highlight, const CString& firstLabel,
                                           const CString& secondLabel, int highlightOn, int* cancelled,
                                           int callerValue) {
    if (!property || !m_route || !m_doc) return;
    const double bendBefore = property->bendRadius();
    if (highlightOn && highlight) this->highlight(*highlight);
    static const int choices[] = {0, 2, 4};
    auto* closure = new (std::nothrow) dveRoutingPropClosure_c(m_doc, firstObject, property, m_route, 3, choices);
    if (!closure) return;
    closure->m_firstLabel = firstLabel;
    closure->m_secondLabel = secondLabel;
    closure->m_resultWanted = cancelled ? 1 : 0;
    closure->m_routeApp = m_doc->getActiveRouteApp();
    closure->m_callerValue = callerValue;
    closure->m_route = m_route;
    closure->addRef();
    dlgLoader_c page(kPageRouteProperties, L"qmlroutingdve", m_doc, closure);
    if (firstLabel.CompareNoCase(ut_LoadString(kTextWaitForPage)) == 0) {
        int closed = 0;
        runPageMessageLoop(m_doc, kPageRouteProperties, &closed);
        if (closed) closure->m_cancelled = 1;
    }
    if (cancelled) *cancelled = closure->m_cancelled;
    release(closure);

    if (!highlightOn || !highlight || property->routeType() != moRoutePiping) return;
    const double after = property->bendRadius(), stored = property->storedBendRadius();
    if (after <= 0.0 || (after == bendBefore && after == stored)) return;
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    if (!map) return;
    map->updateBendRadius(*highlight, bendBefore, after);
    if (stored > 0.0) map->updateBendRadius(*highlight, stored, after);
    property->setStoredBendRadius(-1.0);
}

int uiFabRoutePropertyHelper_c::iDontDoDialog(moBaseRouteProperty_c* property, moConnectionPoint_c* cp) {
    if (!property || !m_route || !m_doc) return 0;
    if (!cp) return 0;
    int answer = 0;
    const int sizeChanged = isSizeChanged(property);
    // A route of ducts (or a property of one) matches duct sections instead.
    const int ducting = m_route->isDuctingForSketchEntity(nullptr) ? m_route->isDuctingForSketchEntity(nullptr)
                                                                   : property->ductingKind();
    auto resolveMain = [&]() {
        return ducting ? matchDuctSections(property, ducting, sizeChanged) : resolveMainPart(property, sizeChanged);
    };
    const int type = cp->getRouteType(), sub = cp->getRouteSubType();
    const bool elecBends =
        type == moRouteElectrical && (sub == moRouteSubTypeDucting || sub == moRouteSubTypeCableTray);
    if (type == moRouteTubing) {
        answer = resolveMain();
    } else if (type == moRoutePiping || (type == moRouteElectrical && sub == moRouteSubTypeConduit)) {
        answer = resolveMain() ? resolveBendPart(m_route, property) : 0;
    } else if (type == moRouteUserDefined || elecBends) {
        answer = resolveMain() ? resolveBendPart(m_route, property) : 0;
        property->setPending(0);
    } else if (type == moRouteElectrical) {
        property->setPending(0);
        answer = 1;
    }
    if (answer == 1) property->setPending(0);
    return answer;
}

void uiFabRoutePropertyHelper_c::setPropsForConnPoints(moFabRouteInLineFittingRef_c* fitting, int highlightOn,
                                                       int* changed) {
    if (!m_route || !fitting) return;
    if (iInstanceCount != 1) return;
    moComponent_c* comp = fitting->getComponent();
    if (!comp) return;
    const CString first = ut_LoadString(kTextWaitForPage), second = comp->name();
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    if (!map) return;
    int cancelled = 0;
    int pending = 0;
    for (moConnectionPoint_c* cp : fitting->getConnectionPoints()) {
        moBaseRouteProperty_c* p = fitting->getConnectionPointProperty(cp);
        if (!p || !p->isPending()) continue;
        std::vector<sgEntHandle*> ents;
        map->getEntityForCPoint(cp, comp, &ents);
        if (!iDontDoDialog(p, cp)) {
            if (!cancelled) iDoDialog(p, cp, &ents, first, second, highlightOn, &cancelled, 0);
            takeNewDefault(map, p);
        }
        freeAll(ents);
        if (p->isPending()) pending = 1;
    }
    if (!pending) {
        fitting->setNeedsPropertyPass(0);
        if (changed) *changed = 1;
    }
    updateMapIfNeeded(map);
}

void uiFabRoutePropertyHelper_c::setDefaultBranchPointProps(int highlightOn) {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (!map) return;
    suObArray& a = m_route->getSkConArray();
    for (int i = 0; i < a.GetSize(); ++i) {
        CObject* o = a.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
        moComponent_c* comp = f->getComponent();
        for (moConnectionPoint_c* cp : f->getBranchPoints()) {
            moBaseRouteProperty_c* p = f->getConnectionPointProperty(cp);
            if (!p || !p->isPending()) continue;
            iDoDialog(p, cp, nullptr, ut_LoadString(kTextWaitForPage), comp ? comp->name() : CString(), highlightOn,
                      nullptr, 0);
            takeNewDefault(map, p);
        }
    }
    updateMapIfNeeded(map);
}

void uiFabRoutePropertyHelper_c::updateFittingsWhichNeedUIUpdate(int highlightOn, int) {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (!map) return;
    std::vector<moFabRouteInLineFittingRef_c*> fittings = map->getFittingsWhichNeedUIupdate();
    for (moFabRouteInLineFittingRef_c* f : fittings) setPropsForConnPoints(f, highlightOn);
    if (fittings.empty()) updateMapIfNeeded(map);
}

void uiFabRoutePropertyHelper_c::updatePropertiesAtBranchPoints(int highlightOn) {
    setDefaultBranchPointProps(highlightOn);
    updateMapIfNeeded(m_route ? m_route->getPropertySketchMap() : nullptr);
}

int uiFabRoutePropertyHelper_c::isSizeChanged(const moBaseRouteProperty_c* property) const {
    // Only while the user is choosing sizes: on the route-properties, the
    // change-route, the pipe-slope or the routing-options page, or with
    // guideline connections still to be routed.
    static const int sizePages[] = {kPageRouteProperties, 28501, 6862, 2617};
    uiDvePage_c* page = modelDocInterface_c::getDVEDialog(m_doc);
    const int id = page && page->isTemplateByNumber() ? page->getTemplateId() : -1;
    bool asking = m_doc->hasGuidelineData() != 0;
    for (int p : sizePages) asking = asking || id == p;
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    const moBaseRouteProperty_c* def = map ? map->getDefaultProperty() : nullptr;
    return asking && def && std::fabs(property->nominalSize() - def->nominalSize()) > 1e-7 ? 1 : 0;
}

uoSelectedObj_c* uiFabRoutePropertyHelper_c::createSelectedEntity(const sgEntHandle* ent) const {
    if (!ent || !ent->isValid() || !m_route || !m_doc) return nullptr;
    // Entities of a sketch that is not being edited are selected as
    // external sketch entities, which this host does not offer.
    uoSketch* inProgress = m_doc->getSketchInProgress();
    if (!inProgress || inProgress->getSketch() != m_route->getRouteSketch() ||
        ent->getSketch() != inProgress->getSketch())
        return nullptr;
    return new (std::nothrow) uoSelSketchSegment_c(*ent, m_doc->activeBrepView());
}

void uiFabRoutePropertyHelper_c::highlight(const std::vector<sgEntHandle*>& ents) const {
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    if (!sel || ents.empty() || (app && (app->isPlayBackOn(false) || app->isRegressionTestOn()))) return;
    sel->clear(1, 1, 1, 0, 0, 1);
    int first = 1;
    for (const sgEntHandle* e : ents)
        if (uoSelectedObj_c* item = createSelectedEntity(e)) {
            sel->submit(item, first ? 0 : 1, 0);
            first = 0;
        }
}

namespace {
bool containsText(const CString& hay, const CString& needle) {
    return !needle.IsEmpty() && hay.Find(needle) >= 0;
}

// The digits at the end of an identifier's last comma-separated part.
CString trailingNumber(const CString& id) {
    int comma = id.ReverseFind(L',');
    CString tail = comma >= 0 ? id.Mid(comma + 1) : id;
    std::wstring digits;
    for (wchar_t c : tail.str())
        if (c >= L'0' && c <= L'9') digits += c;
    return CString(digits);
}

// The run of digits that starts at the first digit of the value.
CString scheduleNumber(const CString& value) {
    std::wstring out;
    const std::wstring& v = value.str();
    size_t at = v.find_first_of(L"1234567890");
    for (size_t i = at; at != std::wstring::npos && i < v.size() && v[i] >= L'0' && v[i] <= L'9'; ++i) out += v[i];
    return CString(out);
}
}  // namespace

int uiFabRoutePropertyHelper_c::chooseBendConfiguration(const std::vector<bendConfig_s>& configs, const CString& wanted,
                                                        const CString& currentBendConfig, int sizeChanged,
                                                        CString* chosen) {
    int found = 0;
    std::vector<const bendConfig_s*> candidates;
    // The schedule test works on a lower-case copy; the identifier itself
    // keeps its case for the rest of the scan.
    CString wantedLower = wanted;
    wantedLower.MakeLower();
    for (const bendConfig_s& c : configs) {
        if (c.value.IsEmpty()) continue;
        if (containsText(c.value, wanted) || containsText(wanted, c.value) || sizeChanged) {
            if (chosen) *chosen = c.name;
            found = 1;
            if (!sizeChanged || containsText(c.value, trailingNumber(wanted))) break;
            continue;
        }
        CString valueLower = c.value;
        valueLower.MakeLower();
        if (valueLower.Find(L"schedule") < 0 && valueLower.Find(L"sch") < 0) continue;
        CString number = scheduleNumber(c.value), a, b;
        a.Format(L"sch %s", number.GetString());
        b.Format(L"sch%s", number.GetString());
        if (!number.IsEmpty() && (containsText(wantedLower, a) || containsText(wantedLower, b)))
            candidates.push_back(&c);
    }
    if (found || candidates.empty()) return found;
    CString lookFor = currentBendConfig.CompareNoCase(wantedLower) == 0 ? currentBendConfig : wantedLower;
    for (const bendConfig_s* c : candidates)
        if (c->name.CompareNoCase(lookFor) == 0) {
            if (chosen) *chosen = c->name;
            return 1;
        }
    return 0;
}
