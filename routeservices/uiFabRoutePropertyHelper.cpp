#include "routeservices/uiFabRoutePropertyHelper.h"
#include "app/AppPauseRecorder.h"
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "model/moBaseConfiguration.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/routeFileHelpers.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moDuctingRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteLibrary.h"
#include "routing/moRouteType.h"
#include "routing/moRoutingCompLoad.h"
#include "routing/moRoutingResourceTranslator.h"
#include "sketch/sgEntHandle.h"
#include "ui/dlgLoader.h"
#include "ui/modelDocInterface.h"
#include "ui/uiDocTemplate.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelExtSketchSegment.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>

namespace {
constexpr int kTextNominalSize = 13566;
// The selection mark of a fitting shown beside its connection point's page.
constexpr int kFittingSelectionMark = 8;

// Releases the call's reference of a closure.
void release(dveRoutingPropClosure_c* c) {
    if (c) c->release();
}

bool isFile(const CString& path) {
    const uint32_t a = GetFileAttributesW(path.GetString());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// A library part of the property: the file in the routing library folder,
// else the file name as given; empty when that is no file.
CString libraryFile(const CString& fileName) {
    if (fileName.IsEmpty()) return CString();
    CString path = uiEnvironment_c::get()->getRouteLibPath(0) + L"\\" + fileName;
    if (!fileExists(path)) path = fileName;
    return isFile(path) ? path : CString();
}

// Opens a library part through the host without showing it; when that
// fails, once more with the property's routing component loadable and the
// template opening the part whatever its references do. The component's
// load state is the host's, so it is given back after the second try.
// Null when the part does not open as a model with configurations.
moModel_c* openLibraryPart(const CString& path, int saveOption, moBaseRouteProperty_c* p) {
    CAmApp* app = am_GetApp();
    uiModelDoc_c* doc = nullptr;
    {
        uiDocTemplateSwitchHold_c quiet(app->partDocTemplate(), 0, 0);
        doc = app->startFileOpen(0, path, 0, nullptr);
        if (!doc) {
            const int wasLoadable = moIsRoutingCompLoadable(p);
            moSetRoutingCompLoadable(p, 1);
            uiDocTemplateSwitchHold_c force(app->partDocTemplate(), 1, 1);
            doc = app->startFileOpen(0, path, 0, nullptr);
            moSetRoutingCompLoadable(p, wasLoadable);
        }
    }
    if (!doc) return nullptr;
    doc->setSaveOption(saveOption);
    moModel_c* model = doc->getModel();
    return model && model->configurationMgr() ? model : nullptr;
}

// The part's configurations in list order, those the property accepts.
std::vector<moBaseConfiguration_c> acceptedConfigurations(moModel_c* model, const moBaseRouteProperty_c* p) {
    std::vector<CString> names;
    moConfigurationMgr_c* mgr = model->configurationMgr();
    mgr->getConfigurationsList(3, 0, &names);
    std::vector<moBaseConfiguration_c> out;
    for (const CString& n : names)
        if (p->acceptsConfiguration(model, n)) out.emplace_back(model, mgr->getConfigFromList(n));
    return out;
}

bool holds(const CString& hay, const CString& needle) {
    return !needle.IsEmpty() && hay.Find(needle) >= 0;
}

// A configuration of a library pipe as the main part reads it.
struct mainConfig_s {
    CString name;
    CString pipeId;
    double od = 0.0, inner = 0.0, size = 0.0;
    CString wall;
};

// A configuration of the property's size (its nominal size, or its outer
// diameter while it has none) whose outer diameter (read as `kind`) is at
// least its inner one and that has a pipe identifier.
bool ofPropertySize(const moBaseConfiguration_c& c, const moBaseRouteProperty_c* p, int kind, mainConfig_s* out) {
    using dims = moRoutingResourceTranslator_c;
    mainConfig_s m;
    m.name = c.getName();
    if (!moFabRoutePipeRef_c::getPipeIdentifierInConfig(c, &m.pipeId) ||
        !dims::getValueOfDimension(c, 2, kind, &m.od) || !dims::getValueOfDimension(c, 1, kind, &m.inner) ||
        m.od < m.inner)
        return false;
    const bool hasSize = dims::getValueOfDimension(c, 4, dims::kindNominalSize, &m.size) != 0;
    if (!hasSize) m.size = 0.0;
    if (p->nominalSize() > 0.0 ? !hasSize || std::fabs(m.size - p->nominalSize()) > 1e-7
                               : std::fabs(m.od - p->diameter()) > 1e-6)
        return false;
    c.getProperty(L"Wall Thickness", &m.wall);
    *out = m;
    return true;
}

// The identifier wanted: one typed over the property's when switched on,
// else the part's own (the pipe's identifier, or the bend configuration).
CString wantedIdentifier(const moBaseRouteProperty_c* p, const CString& own) {
    return p->isOverrideOn() && !p->overrideText().IsEmpty() ? p->overrideText() : own;
}

// Considered: its identifier holds the wanted one or its name the wanted
// configuration name, or any when the size changed.
bool considered(const mainConfig_s& m, const moBaseRouteProperty_c* p, int sizeChanged) {
    return holds(m.pipeId, wantedIdentifier(p, p->componentId())) || holds(m.name, p->configurationName()) ||
           sizeChanged;
}

// Writes the chosen configuration of the main part: its identifier and
// name, the bend of a new pipe (1.5 times its size, or its size where the
// property says so), the diameters (not for a duct's section) and the
// coverings laid over the outer diameter one on the other.
void writeMainConfig(moBaseRouteProperty_c* p, const mainConfig_s& m, const moModel_c* model, bool diameters) {
    const double size = m.size > 0.0 ? m.size : p->nominalSize();
    if (m.pipeId.CompareNoCase(p->componentId()) != 0 && size > 0.0)
        p->setValue(moBaseRouteProperty_c::valBendRadius, p->isBendRadiusNominalSize() ? size : 1.5 * size);
    if (diameters) {
        p->setInnerDiameter(m.inner);
        // A segment's own diameter (a standard cable's) stays.
        if (!p->isDiameterOwn()) p->setValue(moBaseRouteProperty_c::valDiameter, m.od);
        if (m.size > 0.0) p->setNominalSize(m.size);
        std::map<std::wstring, std::wstring> wall{{L"Wall Thickness", m.wall.str()}};
        double w = 0.0;
        if (moRouteLibrary_c::number(wall, L"Wall Thickness", &w))
            p->setValue(moBaseRouteProperty_c::valWallThickness, w);
    }
    p->setRoutingCompID(m.pipeId);
    p->setRoutingCompConfig(m.name);
    double below = p->diameter();
    const std::vector<moCoveringData_s> coverings = p->getCoverings();
    for (size_t i = 0; i < coverings.size(); ++i) {
        const double outer = below + 2.0 * coverings[i].thickness;
        p->setCoveringData(static_cast<int>(i), below, outer);
        below = outer;
    }
    p->setRoutingComp(model);
}

// The main part: of the considered configurations of the property's size
// the first is kept; one whose identifier and name both equal the wanted
// ones wins and ends the scan. The nominal size chosen goes to *size.
int resolveMainPart(moBaseRouteProperty_c* p, moModel_c* model, int sizeChanged, double* size) {
    const CString wanted = wantedIdentifier(p, p->componentId()), wantedConfig = p->configurationName();
    mainConfig_s kept, m;
    bool found = false;
    for (const moBaseConfiguration_c& c : acceptedConfigurations(model, p)) {
        if (!ofPropertySize(c, p, moRoutingResourceTranslator_c::kindLength, &m) || !considered(m, p, sizeChanged))
            continue;
        const bool exact =
            m.pipeId.CompareNoCase(wanted) == 0 && (wantedConfig.IsEmpty() || m.name.CompareNoCase(wantedConfig) == 0);
        if (!found || exact) kept = m;
        found = true;
        if (exact) break;
    }
    if (!found) return 0;
    writeMainConfig(p, kept, model, true);
    *size = kept.size > 0.0 ? kept.size : p->nominalSize();
    return 1;
}

// A duct's main part: every configuration that matches the section is
// written at once, so the last match in list order stays. Kinds 1 to 3
// match by width and height (a dimension the configuration lacks is not
// compared) and write no diameters; kind 4 matches as a pipe of the
// property's size with its section dimensions. Always 0: a duct's main part
// is never settled without the page.
int matchDuctSections(moBaseRouteProperty_c* p, moModel_c* model, int kind, int sizeChanged, double* size) {
    using dims = moRoutingResourceTranslator_c;
    auto* duct =
        p->IsKindOf(RUNTIME_CLASS(moDuctingRouteProperty_c)) ? static_cast<moDuctingRouteProperty_c*>(p) : nullptr;
    for (const moBaseConfiguration_c& c : acceptedConfigurations(model, p)) {
        mainConfig_s m;
        if (kind >= 1 && kind <= 3) {
            m.name = c.getName();
            double w = 0.0, h = 0.0;
            const bool hasW = dims::getValueOfDimension(c, 35, dims::kindSection, &w) != 0;
            const bool hasH = dims::getValueOfDimension(c, 36, dims::kindSection, &h) != 0;
            if ((hasW && std::fabs(w - p->sectionWidth()) > 1e-7) ||
                (hasH && std::fabs(h - p->sectionHeight()) > 1e-7) ||
                !moFabRoutePipeRef_c::getPipeIdentifierInConfig(c, &m.pipeId))
                continue;
            p->setSection(hasW ? w : p->sectionWidth(), hasH ? h : p->sectionHeight());
            if (duct) {
                duct->setSectionWidth(p->sectionWidth());
                duct->setSectionHeight(p->sectionHeight());
                duct->setSectionTolerance(0.001);
            }
            writeMainConfig(p, m, model, false);
            *size = p->nominalSize();
        } else if (kind == 4) {
            if (ofPropertySize(c, p, dims::kindSection, &m) && considered(m, p, sizeChanged)) {
                writeMainConfig(p, m, model, true);
                *size = m.size > 0.0 ? m.size : p->nominalSize();
            }
        }
    }
    return 0;
}

// The second part joined to the main one: the first configuration whose
// nominal size at the part's first connection point is the size chosen.
void chooseSecondPart(moBaseRouteProperty_c* p, double size) {
    if (!p->hasSecondPart() || !p->usesSecondPart()) return;
    CString path = uiEnvironment_c::get()->getRouteLibPath(0) + L"\\" + p->secondPartFileName();
    path.MakeLower();
    if (!fileExists(path)) {
        path = p->secondPartFileName();
        if (!fileExists(path)) return;
    }
    moModel_c* model = isFile(path) ? openLibraryPart(path, 2, p) : nullptr;
    if (!model || model->getConnectionPoints().size() != 2) return;
    const CString first = model->getConnectionPoints()[0]->getName(), dimension = ut_LoadString(kTextNominalSize);
    for (const moBaseConfiguration_c& c : acceptedConfigurations(model, p)) {
        double v = 0.0;
        if (c.getObject(first).getValueOfDimension(dimension, &v) && std::fabs(v - size) <= 1e-7) {
            p->setSecondPartConfiguration(c.getName());
            return;
        }
    }
}

// The bend part's file: the one set on the page, else the 90 degree elbow
// of the property's size in its elbow folder.
CString bendPartFile(const moFabricatedRoute_c* route, const moBaseRouteProperty_c* p) {
    if (!p->bendPartFileName().IsEmpty()) return p->bendPartFileName();
    if (p->elbowFolder().IsEmpty()) return CString();
    return moRouteLibrary_c::findPart(route->changeFittingFileNameToFullPath(p->elbowFolder()), p->diameter(), 90.0);
}

// The bend part: the configuration whose value of the configurable
// parameter at the part's first connection point matches the wanted
// identifier (see chooseBendConfiguration) gives the bend configuration,
// its bend radius and model.
int resolveBendPart(const moFabricatedRoute_c* route, moBaseRouteProperty_c* p, int sizeChanged) {
    if (p->isBendPartSettled()) return 1;
    const CString path = libraryFile(bendPartFile(route, p));
    moModel_c* model = path.IsEmpty() ? nullptr : openLibraryPart(path, 1, p);
    if (!model) return 0;
    struct read_s {
        double radius;
        moModel_c* model;
    };
    std::vector<uiFabRoutePropertyHelper_c::bendConfig_s> configs;
    std::vector<read_s> reads;
    for (moBaseConfiguration_c c : acceptedConfigurations(model, p)) {
        double radius = 0.0;
        if (!moRoutingResourceTranslator_c::getValueOfDimension(c, 10, moRoutingResourceTranslator_c::kindBendRadius,
                                                                &radius))
            continue;
        moModel_c* own = c.getModel();
        if (!own && c.openModel()) own = c.getModel();
        if (!own || own->getConnectionPoints().empty()) continue;
        const moConnectionPoint_c* cp = own->getConnectionPoints()[0];
        CString value;
        if (!c.getValueOfConfigurableParam(cp->getParameterName() + L"@" + cp->getName(), &value)) continue;
        configs.push_back({c.getName(), value});
        reads.push_back({radius, own});
    }
    CString chosen;
    if (!uiFabRoutePropertyHelper_c::chooseBendConfiguration(configs, wantedIdentifier(p, p->currentBendConfigText()),
                                                             p->currentBendConfigText(), sizeChanged, &chosen))
        return 0;
    for (size_t i = 0; i < configs.size(); ++i)
        if (configs[i].name == chosen) {
            p->setBendConfiguration(chosen);
            p->setValue(moBaseRouteProperty_c::valBendRadius, reads[i].radius);
            p->setBendPartModel(reads[i].model);
            break;
        }
    return 1;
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

int uiFabRoutePropertyHelper_c::iDoDialog(moBaseRouteProperty_c* property, void* firstObject,
                                          const std::vector<sgEntHandle*>* highlight, const CString& firstLabel,
                                          const CString& secondLabel, int highlightOn, int* cancelled,
                                          int callerValue) {
    if (!property || !m_route || !m_doc) return 1;
    const double bendBefore = property->bendRadius();
    if (highlightOn && highlight) this->highlight(*highlight);
    static const int choices[] = {0, 2, 4};
    auto* closure = new (std::nothrow) dveRoutingPropClosure_c(m_doc, firstObject, property, m_route, 3, choices);
    if (!closure) return 1;
    closure->m_firstLabel = firstLabel;
    closure->m_secondLabel = secondLabel;
    closure->m_resultWanted = cancelled ? 1 : 0;
    closure->m_routeApp = m_doc->getActiveRouteApp();
    closure->m_callerValue = callerValue;
    closure->m_route = m_route;
    closure->addRef();
    dlgLoader_c page(kPageNewRoute, L"qmlroutingdve", m_doc, closure);
    if (firstLabel.CompareNoCase(ut_LoadString(kStrWaitForPage)) == 0) {
        // A message of the loop may close the document: its route and the
        // property go with it, so nothing of them is read once it has gone.
        const docCloseWatch_c watch(m_doc);
        int closed = 0;
        runPageMessageLoop(m_doc, kPageNewRoute, &closed);
        if (watch.closedSince()) {
            if (cancelled) *cancelled = 1;
            release(closure);
            return 0;
        }
        if (closed) closure->m_cancelled = 1;
    }
    if (cancelled) *cancelled = closure->m_cancelled;
    release(closure);

    if (!highlightOn || !highlight || property->routeType() != moRoutePiping) return 1;
    const double after = property->bendRadius(), stored = property->storedBendRadius();
    if (after <= 0.0 || (after == bendBefore && after == stored)) return 1;
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    if (!map) return 1;
    map->updateBendRadius(*highlight, bendBefore, after);
    if (stored > 0.0) map->updateBendRadius(*highlight, stored, after);
    property->setStoredBendRadius(-1.0);
    return 1;
}

int uiFabRoutePropertyHelper_c::iDontDoDialog(moBaseRouteProperty_c* property, moConnectionPoint_c* cp) {
    if (!property || !m_route || !m_doc) return 0;
    if (!cp) return 0;
    int answer = 0;
    const int sizeChanged = isSizeChanged(property);
    // The pipe, tube or duct part; a route of ducts (or a property of one)
    // matches duct sections instead of pipes.
    auto resolveMain = [&]() {
        const CString path = libraryFile(property->partFileName());
        moModel_c* model = path.IsEmpty() ? nullptr : openLibraryPart(path, 1, property);
        if (!model) return 0;
        const int ducting = m_route->isDuctingForSketchEntity(nullptr) ? m_route->isDuctingForSketchEntity(nullptr)
                                                                       : property->ductingKind();
        double size = 0.0;
        const int done = ducting ? matchDuctSections(property, model, ducting, sizeChanged, &size)
                                 : resolveMainPart(property, model, sizeChanged, &size);
        chooseSecondPart(property, size);
        return done;
    };
    auto resolveBend = [&]() { return resolveBendPart(m_route, property, sizeChanged); };
    const int type = cp->getRouteType(), sub = cp->getRouteSubType();
    const bool elecBends =
        type == moRouteElectrical && (sub == moRouteSubTypeDucting || sub == moRouteSubTypeCableTray);
    if (type == moRouteTubing) {
        answer = resolveMain();
    } else if (type == moRoutePiping || (type == moRouteElectrical && sub == moRouteSubTypeConduit)) {
        answer = resolveMain() ? resolveBend() : 0;
    } else if (type == moRouteUserDefined || elecBends) {
        answer = resolveMain() ? resolveBend() : 0;
        property->setPending(0);
    } else if (type == moRouteElectrical) {
        property->setPending(0);
        answer = 1;
    }
    if (answer == 1) property->setPending(0);
    return answer;
}

int uiFabRoutePropertyHelper_c::setPropsForConnPoints(moFabRouteInLineFittingRef_c* fitting, int highlightOn,
                                                      int* changed, int pageAllowed) {
    if (!m_route || !fitting) return 1;
    if (iInstanceCount != 1) return 1;
    // The route hears which fitting is being set up before its points are.
    m_route->setCurrentFitting(fitting);
    moComponent_c* comp = fitting->getComponent();
    if (!comp) return 1;
    const CString first = ut_LoadString(kStrWaitForPage), second = comp->name();
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    if (!map) return 1;
    int cancelled = 0;
    int pending = 0;
    for (moConnectionPoint_c* cp : fitting->getConnectionPoints()) {
        moBaseRouteProperty_c* p = fitting->getConnectionPointProperty(cp);
        if (!p || !p->isPending()) continue;
        std::vector<sgEntHandle*> ents;
        map->getEntityForCPoint(cp, comp, &ents);
        if (!iDontDoDialog(p, cp) && pageAllowed) {
            m_highlightedFitting = comp;
            const int shown = cancelled || iDoDialog(p, cp, &ents, first, second, highlightOn, &cancelled, 0);
            m_highlightedFitting = nullptr;
            if (!shown) {
                // The document went with the page: its fitting, map and
                // properties are gone.
                freeAll(ents);
                return 0;
            }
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
    return 1;
}

int uiFabRoutePropertyHelper_c::setDefaultBranchPointProps(int highlightOn) {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (!map) return 1;
    suObArray& a = m_route->getSkConArray();
    for (int i = 0; i < a.GetSize(); ++i) {
        CObject* o = a.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
        moComponent_c* comp = f->getComponent();
        for (moConnectionPoint_c* cp : f->getBranchPoints()) {
            moBaseRouteProperty_c* p = f->getConnectionPointProperty(cp);
            if (!p || !p->isPending()) continue;
            if (!iDoDialog(p, cp, nullptr, ut_LoadString(kStrWaitForPage), comp ? comp->name() : CString(), highlightOn,
                           nullptr, 0))
                return 0;
            takeNewDefault(map, p);
        }
    }
    updateMapIfNeeded(map);
    return 1;
}

int uiFabRoutePropertyHelper_c::updateFittingsWhichNeedUIUpdate(int highlightOn, int) {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (!map) return 1;
    std::vector<moFabRouteInLineFittingRef_c*> fittings = map->getFittingsWhichNeedUIupdate();
    for (moFabRouteInLineFittingRef_c* f : fittings)
        // A page's loop closed the document: the other fittings went too.
        if (!setPropsForConnPoints(f, highlightOn)) return 0;
    if (fittings.empty()) updateMapIfNeeded(map);
    return 1;
}

int uiFabRoutePropertyHelper_c::updatePropertiesAtBranchPoints(int highlightOn) {
    if (!setDefaultBranchPointProps(highlightOn)) return 0;
    updateMapIfNeeded(m_route ? m_route->getPropertySketchMap() : nullptr);
    return 1;
}

int uiFabRoutePropertyHelper_c::isSizeChanged(const moBaseRouteProperty_c* property) const {
    // Only while the user is choosing sizes: on the route-properties, the
    // change-route, the pipe-slope or the routing-options page, or with
    // guideline connections still to be routed.
    static const int sizePages[] = {kPageNewRoute, kPageChangeRoute, kPageAutoRoute, kPageRepairMessage};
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
    uoSketch* inProgress = m_doc->getSketchInProgress();
    if (inProgress && inProgress->getSketch() == m_route->getRouteSketch() &&
        ent->getSketch() == inProgress->getSketch())
        return new (std::nothrow) uoSelSketchSegment_c(*ent, m_doc->activeBrepView());
    // Outside the route sketch's edit the entity is picked from outside its
    // sketch, where the host lets it be.
    return uoSelExtSketchSegment_c::create(*ent, m_doc->activeBrepView());
}

void uiFabRoutePropertyHelper_c::highlight(const std::vector<sgEntHandle*>& ents) const {
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    if (!sel || (ents.empty() && !m_highlightedFitting) ||
        (app && (app->isPlayBackOn(false) || app->isRegressionTestOn())))
        return;
    // A selection made only to show what the page asks about is no step of
    // the user's macro.
    AppPauseRecorder_c noRecording;
    sel->clear(1, 1, 1, 0, 0, 1);
    int first = 1;
    for (const sgEntHandle* e : ents)
        if (uoSelectedObj_c* item = createSelectedEntity(e)) {
            sel->submit(item, first ? 0 : 1, 0);
            first = 0;
        }
    // The fitting itself, so the user sees which part's point is asked for.
    if (m_highlightedFitting) {
        auto* item =
            new (std::nothrow) uoSelectedObj_c(uoSelType_component, m_highlightedFitting, m_doc->activeBrepView());
        if (!item) return;
        item->setComponents(m_highlightedFitting, m_highlightedFitting);
        item->setMark(kFittingSelectionMark);
        sel->submit(item, first ? 0 : 1, 0);
    }
}

namespace {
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
        if (holds(c.value, wanted) || holds(wanted, c.value) || sizeChanged) {
            if (chosen) *chosen = c.name;
            found = 1;
            if (!sizeChanged || holds(c.value, trailingNumber(wanted))) break;
            continue;
        }
        CString valueLower = c.value;
        valueLower.MakeLower();
        if (valueLower.Find(L"schedule") < 0 && valueLower.Find(L"sch") < 0) continue;
        CString number = scheduleNumber(c.value), a, b;
        a.Format(L"sch %s", number.GetString());
        b.Format(L"sch%s", number.GetString());
        if (!number.IsEmpty() && (holds(wantedLower, a) || holds(wantedLower, b))) candidates.push_back(&c);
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
