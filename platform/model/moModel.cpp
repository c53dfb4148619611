/*
 * Keeps the tree of models and components: a model owns the components it lists, a component
 * points at a model it may own, and the owner component and parent links lead back up. Changes to
 * the component order take a snapshot of the folder places first and apply it afterwards, so
 * folders stay beside their components. Most lookups are linear and return the first match; tube
 * bodies have a name index that must be kept in step with their list. Route assemblies add an
 * owned route, and component axes are made on demand from the axes of the component's model.
 */
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "model/moAssembly.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moDetailCabinet.h"
#include "model/moDrawing.h"
#include "model/moFtrFolder.h"
#include "model/moMateNGeoms.h"
#include "model/moMaterialMgr.h"
#include "model/moModel.h"
#include "model/moModelBody.h"
#include "model/moProfileFeature.h"
#include "model/moRefAxis.h"
#include "model/moRefPlane.h"
#include "model/moReference.h"
#include "model/moRouteAssembly.h"
#include "model/moRouteAssemblySketch.h"
#include "model/moRouteCompType.h"
#include "model/moRouteExternalAxes.h"
#include "model/moRoutePoint.h"
#include "model/moTubeBodyFeature.h"
#include "routing/moFabricatedRoute.h"

#include <algorithm>

// The second argument links a class to its base, and IsKindOf follows these links, so a route
// assembly also passes as an assembly and as a model.
IMPLEMENT_DYNAMIC(moModel_c, CObject)
IMPLEMENT_DYNAMIC(moDrawing_c, moModel_c)
IMPLEMENT_DYNAMIC(moAssembly_c, moModel_c)
IMPLEMENT_DYNAMIC(moRouteAssembly_c, moAssembly_c)
IMPLEMENT_DYNAMIC(moComponent_c, CObject)
IMPLEMENT_DYNAMIC(moFabricatedRoute_c, CObject)
IMPLEMENT_DYNAMIC(moFlattenedRoute_c, CObject)

moModel_c::moModel_c(int kind) : m_kind(kind), m_configurations(std::make_unique<moConfigurationMgr_c>()) {}

void moModel_c::regenerate(int, int, int, int) {
    ++m_regenerations;
    hostLogLine("model regenerated");
}

// Mates are freed before the components whose entities they hold. Deleting a component also
// deletes the model it owns, so this destructor can run down through a nested assembly.
moModel_c::~moModel_c() {
    moMaterialMgr_c::forget(this);
    moDetailCabinet_c::forget(this);
    moModelBody_c::forget(this);
    for (auto* m : m_mateList) delete m;
    for (auto* c : m_components) delete c;
    for (auto* cp : m_connectionPoints) delete cp;
    for (auto* rp : m_routePoints) delete rp;
    for (auto* a : m_refAxes) delete a;
    for (auto* f : m_folders) delete f;
    for (auto& f : m_profiles) delete f.second;
    for (auto* f : m_profileFeatures) delete f;
    for (auto* b : m_tubeBodies) delete b;
    delete m_selfComponent;
}

void moModel_c::addTubeBodyFeature(moTubeBodyFeature_c* body) {
    if (!body) return;
    // emplace leaves an existing entry alone, so the first body filed under a name keeps answering
    // to it.
    auto [named, added] = m_tubeBodyByName.emplace(lowerW(static_cast<const wchar_t*>(body->getName())), body);
    if (!added) {
        // Filing the same body twice changes nothing, which keeps it from being freed twice. The
        // list is searched only when the name is already taken.
        if (named->second == body || std::find(m_tubeBodies.begin(), m_tubeBodies.end(), body) != m_tubeBodies.end())
            return;
        ++m_tubeBodyNameClashes;
    }
    m_tubeBodies.push_back(body);
}

moTubeBodyFeature_c* moModel_c::findTubeBodyFeature(const CString& name) const {
    auto it = m_tubeBodyByName.find(lowerW(static_cast<const wchar_t*>(name)));
    return it == m_tubeBodyByName.end() ? nullptr : it->second;
}

// Takes the body out of both the list and the name index before freeing it. With A filed as "T1"
// and B as "t1", A answers and the clash count is 1; deleting A hands the name to B, deleting B
// leaves A in place, and either way the count returns to 0.
void moModel_c::deleteTubeBodyFeature(moTubeBodyFeature_c* body) {
    auto it = std::find(m_tubeBodies.begin(), m_tubeBodies.end(), body);
    // The pointer is looked up before it is used, so a body that is not in this model is neither
    // read nor freed.
    if (it == m_tubeBodies.end()) return;
    m_tubeBodies.erase(it);
    const std::wstring key = lowerW(static_cast<const wchar_t*>(body->getName()));
    auto named = m_tubeBodyByName.find(key);
    if (named != m_tubeBodyByName.end() && named->second == body) {
        // The body has already left the list, so the search below can only find another one of
        // that name. With no clashes counted, the search is skipped.
        m_tubeBodyByName.erase(named);
        // A body of the same name filed later answers to the name now.
        for (auto b = m_tubeBodies.begin(); m_tubeBodyNameClashes > 0 && b != m_tubeBodies.end(); ++b)
            if (lowerW(static_cast<const wchar_t*>((*b)->getName())) == key) {
                m_tubeBodyByName.emplace(key, *b);
                --m_tubeBodyNameClashes;
                break;
            }
    } else if (named != m_tubeBodyByName.end()) {
        // Another body answers to the name, so the one going was counted as a clash.
        --m_tubeBodyNameClashes;
    }
    delete body;
}

void moModel_c::addProfileFeature(const CString& name, mo3DProfileFeature_c* f) {
    if (f) m_profiles.emplace_back(name, f);
}

// Names may repeat in the list; the profile filed first is the one returned.
mo3DProfileFeature_c* moModel_c::findProfileFeature(const CString& name) const {
    for (const auto& f : m_profiles)
        if (f.first.CompareNoCase(name) == 0) return f.second;
    return nullptr;
}

void moModel_c::addProfileFeature(moProfileFeature_c* f) {
    if (f) m_profileFeatures.push_back(f);
}

int moModel_c::takeFeatureFolder(moFtrFolder_c* f) {
    auto it = std::find(m_folders.begin(), m_folders.end(), f);
    if (it == m_folders.end()) return 0;
    m_folders.erase(it);
    return 1;
}

void moModel_c::addFeatureFolder(moFtrFolder_c* f) {
    if (f) m_folders.push_back(f);
}

namespace {
// A placed folder sits before a component of the model (or after the last)
// and stays with it while components come, go and move: its place is that
// component's place again after the change. A folder whose component goes
// keeps its number, so it sits before the next one.
class folderPlaces_c {
public:
    // Must be built while comps still has its old order, because tree positions are turned into
    // component pointers here. With components A, B, C and a folder at 1, the folder is tied to B;
    // if B is the one moving, it is tied to C instead.
    folderPlaces_c(const std::vector<moFtrFolder_c*>& folders, const std::vector<moComponent_c*>& comps,
                   const moComponent_c* moving = nullptr) {
        for (moFtrFolder_c* f : folders) {
            const int at = f->getTreePosition();
            // A negative position means the folder is not placed, so it is left out and apply does
            // not touch it.
            if (at < 0) continue;
            size_t i = static_cast<size_t>(at);
            // A folder before the component that moves stays where it is:
            // it sits before the one after it from then on.
            if (i < comps.size() && comps[i] == moving) ++i;
            m_places.push_back({f, i < comps.size() ? comps[i] : nullptr, at});
        }
    }
    // Expects the list after the change. For A, B, C with a folder at 1 before B, removing A puts
    // the folder at 0, while removing B leaves it at 1, now before C.
    void apply(const std::vector<moComponent_c*>& comps) const {
        for (const place_s& p : m_places) {
            if (!p.before) {
                p.folder->setTreePosition(static_cast<int>(comps.size()));
                continue;
            }
            auto it = std::find(comps.begin(), comps.end(), p.before);
            p.folder->setTreePosition(it != comps.end() ? static_cast<int>(it - comps.begin())
                                                        : std::min(p.was, static_cast<int>(comps.size())));
        }
    }

private:
    struct place_s {
        moFtrFolder_c* folder;
        const moComponent_c* before;
        // The old number, used when the component is no longer listed; apply caps it at the new
        // list size.
        int was;
    };
    std::vector<place_s> m_places;
};
}  // namespace

int moModel_c::removeComponent(moComponent_c* c) {
    auto it = std::find(m_components.begin(), m_components.end(), c);
    if (!c || it == m_components.end()) return 0;
    // The snapshot has to come before the erase, or the old positions would be read against the
    // shortened list.
    const folderPlaces_c places(m_folders, m_components);
    m_components.erase(it);
    places.apply(m_components);
    c->setParent(nullptr);
    c->countFileUse(false);
    return 1;
}

// A kind that was set wins, then the model's own connection points, then its components. The
// recursion makes an assembly count even when the part with connection points sits several levels
// down; components without a model are passed over.
int moModel_c::getRouteCompType() const {
    if (m_routeCompType >= 0) return m_routeCompType;
    if (!m_connectionPoints.empty()) return moRouteCompPart;
    for (const moComponent_c* c : m_components)
        if (const moModel_c* m = c->getModel(0); m && m->getRouteCompType() != moRouteCompNone)
            return moRouteCompAssembly;
    return moRouteCompNone;
}

void moModel_c::addComponent(moComponent_c* c) {
    if (!c) return;
    c->setParent(this);
    c->countFileUse(true);
    // A folder after the last component stays after the new one: a new
    // component comes before the mates.
    const folderPlaces_c places(m_folders, m_components);
    m_components.push_back(c);
    places.apply(m_components);
}

int moModel_c::getFeaturePosition(const moComponent_c* c) const {
    auto it = std::find(m_components.begin(), m_components.end(), c);
    return c && it != m_components.end() ? static_cast<int>(it - m_components.begin()) : -1;
}

// The position is meant in the order before the move. In A, B, C, D, moving A to 3 removes it,
// lowers the place to 2 and gives B, C, A, D, so A ends up before D, which was at 3.
int moModel_c::moveFeatureTo(moComponent_c* c, int position) {
    const int from = getFeaturePosition(c);
    if (from < 0) return 0;
    const folderPlaces_c places(m_folders, m_components, c);
    m_components.erase(m_components.begin() + from);
    // A place past the removed feature moves back by one.
    if (position > from) --position;
    // A negative place becomes the front and one past the end becomes the end; the log line shows
    // this final place.
    position = std::clamp(position, 0, static_cast<int>(m_components.size()));
    m_components.insert(m_components.begin() + position, c);
    places.apply(m_components);
    hostLogLine("feature " + toUtf8(c->name().str()) + " moved to " + std::to_string(position));
    return 1;
}

// With A, B, C held and the order C, X, A, C given, the result is C, A, B: X is not held, the
// second C is dropped and B is added at the end.
void moModel_c::setFeatureOrder(const std::vector<moComponent_c*>& order) {
    const folderPlaces_c places(m_folders, m_components);
    std::vector<moComponent_c*> now;
    for (moComponent_c* c : order)
        if (std::find(m_components.begin(), m_components.end(), c) != m_components.end() &&
            std::find(now.begin(), now.end(), c) == now.end())
            now.push_back(c);
    // Components missing from the order must be added here, or they would drop out of the list
    // that owns them.
    for (moComponent_c* c : m_components)
        if (std::find(now.begin(), now.end(), c) == now.end()) now.push_back(c);
    m_components = std::move(now);
    places.apply(m_components);
}

int moModel_c::getFirstMateGroupPosition(int) const {
    return m_mateList.empty() ? -1 : static_cast<int>(m_components.size());
}

// Runs before the base destructor, so the model's components still exist while the sketch and the
// route are torn down.
moRouteAssembly_c::~moRouteAssembly_c() {
    moForgetRouteAssemblySketch(this);
    delete m_route;
    // The axes its route sketch's lines pointed at go after the sketch.
    moForgetRouteExternalAxes(this);
}

void moRouteAssembly_c::setRoute(moFabricatedRoute_c* r) {
    // Setting the same route again must return here, or the route would be deleted and then kept.
    if (r == m_route) return;
    delete m_route;
    m_route = r;
}

// Clearing the member passes ownership to the caller; neither the destructor nor a later setRoute
// will free the route.
moFabricatedRoute_c* moRouteAssembly_c::releaseRoute() {
    moFabricatedRoute_c* r = m_route;
    m_route = nullptr;
    return r;
}

// Gives -1 both without a route and for a type other than the four listed, so callers need not
// tell the two apart.
int moRouteAssembly_c::routeKind() const {
    if (!m_route) return -1;
    int t = m_route->getRouteType(0);
    return t == moRoutePiping || t == moRouteTubing || t == moRouteElectrical || t == moRouteUserDefined ? t : -1;
}

int moRouteAssembly_c::isRibbonCable() const {
    return m_route ? moIsRibbonSubType(m_route->getRouteSubType()) : 0;
}

int moRouteAssembly_c::isFlattened(int) const {
    return m_flattened || (m_route && m_route->getFlattenedRoute()) ? 1 : 0;
}

int moRouteAssembly_c::passesElectricalRouteCheck() const {
    return m_route && m_route->isElectricalRoute() && !m_electricalCheckFails ? 1 : 0;
}

int isRouteAssembly(const moModel_c* m) {
    return m && m->IsKindOf(RUNTIME_CLASS(moRouteAssembly_c)) ? 1 : 0;
}

moFabricatedRoute_c* routeOfModel(const moModel_c* m) {
    // The class test comes first because static_cast checks nothing at run time; a null model
    // fails the test and gives null.
    return isRouteAssembly(m) ? static_cast<const moRouteAssembly_c*>(m)->getRoute() : nullptr;
}

moComponent_c::~moComponent_c() {
    countFileUse(false);
    unregisterSerial();
    // Neither an owner nor an owned component keeps a pointer to this one.
    setOwningComponent(nullptr);
    // Owned components are only detached, not freed.
    for (moComponent_c* c : m_owned) c->m_owner = nullptr;
    if (m_ownsModel) delete m_model;
}

// Looks among the axes already made, then builds one from the model's axis of that name, with both
// ends put through the component's total transform. Later calls return the stored object without
// transforming again. The component owns the axis; the caller must not free it.
moCompRefAxis_c* moComponent_c::getCompRefAxis(const CString& axisName) {
    for (auto& a : m_axes)
        if (a->getName().CompareNoCase(axisName) == 0) return a.get();
    if (!m_model) return nullptr;
    for (moRefAxis_c* r : m_model->getRefAxes()) {
        if (r->getName().CompareNoCase(axisName) != 0) continue;
        const mgXform_c x = getTotalTransform();
        auto a =
            std::make_unique<moCompRefAxis_c>(r->getName(), x.transform(r->getStart()), x.transform(r->getEnd()), this);
        a->setRefGeom(r);
        // The part's axis of a connection point carries the point's name.
        a->setReferenceGeometry(m_model->findConnectionPoint(r->getName()));
        m_axes.push_back(std::move(a));
        return m_axes.back().get();
    }
    return nullptr;
}

void moComponent_c::setModel(moModel_c* m) {
    if (m == m_model) return;
    // The stored axes refer to axes of the old model, so they go before that model can be deleted.
    m_axes.clear();
    if (m_ownsModel) delete m_model;
    m_model = m;
    if (m && m_ownsModel) m->setOwnerComponent(this);
    // A configuration named while there was no model is only remembered by
    // setReferencedConfiguration; it takes effect here.
    if (m && !m_configuration.IsEmpty() && m->configurationMgr()) m->configurationMgr()->setCurConfig(m_configuration);
}

void moComponent_c::setReferencedConfiguration(const CString& name) {
    m_configuration = name;
    if (m_model && !name.IsEmpty() && m_model->configurationMgr()) m_model->configurationMgr()->setCurConfig(name);
}

moComponent_c* moModel_c::findComponentByName(const CString& name) const {
    // Nesting is bounded by the document reader; the depth guard keeps a
    // model built in code from looping.
    struct walk_s {
        static moComponent_c* find(const moModel_c* m, const CString& n, int depth) {
            // A component without a model ends its branch here.
            if (!m || depth > 32) return nullptr;
            // A model's own components are all tried before going into any of them. After that one
            // branch is followed to its end before the next, so a deep match under the first
            // component wins over a shallower one under the second.
            for (moComponent_c* c : m->getComponents())
                if (c->name().CompareNoCase(n) == 0) return c;
            for (moComponent_c* c : m->getComponents())
                if (moComponent_c* f = find(c->getModel(0), n, depth + 1)) return f;
            return nullptr;
        }
    };
    return walk_s::find(this, name, 0);
}

moReference_c* moAssembly_c::getLastRef(const moModel_c* assembly, const moModel_c* model) {
    if (!assembly || !model) return nullptr;
    const std::vector<moComponent_c*>& comps = assembly->getComponents();
    // Walks backwards so that the reference latest in component order is found first.
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        moComponent_c* c = *it;
        if (!c || !c->IsKindOf(RUNTIME_CLASS(moReference_c))) continue;
        CString file = model->pathName();
        // A model without a path of its own is matched by the file of the component that holds it.
        // If that is empty too, only the same model pointer counts as a match.
        if (file.IsEmpty() && model->getOwnerComponent()) file = model->getOwnerComponent()->file();
        const bool sameFile = !file.IsEmpty() && c->file().CompareNoCase(file) == 0;
        if (c->getModel(0) == model || sameFile) return static_cast<moReference_c*>(c);
    }
    return nullptr;
}

int moAssembly_c::forceUpdateTopAssem(void*, void*) {
    // Read once from the starting assembly, so the models above are counted under its flag and not
    // their own.
    const int underFlag = getUpdateFlag();
    int n = 0;
    // Climbs from a model to its owner component and on to that component's parent, and returns
    // how many models were marked: 3 for an assembly two levels below the top. The limit of 64
    // ends the climb if the links form a loop.
    for (moModel_c* m = this; m && n < 64; ++n) {
        m->markNode(1, 0, 0);
        if (moConfigurationMgr_c* mgr = m->configurationMgr()) mgr->clearNeedsRebuildAll();
        m->countForcedUpdate(underFlag);
        moComponent_c* owner = m->getOwnerComponent();
        m = owner ? owner->parent() : nullptr;
    }
    return n;
}

// A const pointer at namespace scope is local to its source file by default; the extern
// declaration in the header is what makes it visible to others.
const wchar_t* const VIRTUAL_COMP_FLAG = L"^";

int moModel_c::assignNextAutoNameId(const CString& name, int) {
    // A new key starts at 0 and is raised before use, so "Clip" gets 1 and "clip" then gets 2.
    const int id = ++m_autoNameIds[lowerW(name.str())];
    hostLogLine("auto name id " + toUtf8(name.str()) + " " + std::to_string(id));
    return id;
}

// Counts from 1 in the parent's current order, so it is not a lasting id: the third component
// becomes number 2 once the first is removed. 0 means no parent, or not listed by it.
int moComponent_c::getReferenceNumber() const {
    if (!m_parent) return 0;
    const std::vector<moComponent_c*>& comps = m_parent->getComponents();
    auto it = std::find(comps.begin(), comps.end(), this);
    return it == comps.end() ? 0 : static_cast<int>(it - comps.begin()) + 1;
}

moRefPlane_c* moModel_c::getRefPlaneByIndex(int index) const {
    // Every model starts with the three standard planes, in this order.
    static const wchar_t* const kFirstPlanes[] = {L"Front", L"Top", L"Right"};
    if (index < 0) return nullptr;
    if (index < 3) return moRefPlane_c::standardPlane(CString(kFirstPlanes[index]));
    // Only an existing body is asked for, so a query does not create one. Index 4 gives added 1,
    // the second added plane.
    const moModelBody_c* body = moModelBody_c::existingOf(this);
    const size_t added = static_cast<size_t>(index) - 3;
    return body && added < body->getAddedPlanes().size() ? body->getAddedPlanes()[added].get() : nullptr;
}

int moModel_c::getStandardView(int number, CString* name, mgXform_c* modelToView) {
    // Each view's transform turns the direction it looks from onto +z.
    constexpr double kQuarter = 1.5707963267948966;
    // The order is the numbering: view n is entry n - 1. For "*Top", number 5, the quarter turn
    // about x brings +y onto +z.
    const struct {
        const wchar_t* name;
        mgVector_c axis;
        double angle;
    } views[] = {{L"*Front", {0, 0, 1}, 0.0},     {L"*Back", {0, 1, 0}, 2 * kQuarter},
                 {L"*Left", {0, 1, 0}, kQuarter}, {L"*Right", {0, 1, 0}, -kQuarter},
                 {L"*Top", {1, 0, 0}, kQuarter},  {L"*Bottom", {1, 0, 0}, -kQuarter}};
    // Another number leaves both outputs untouched; either output may also be null when it is not
    // wanted.
    if (number < 1 || number > 6) return 0;
    if (name) *name = CString(views[number - 1].name);
    if (modelToView) *modelToView = mgXform_c::rotation(views[number - 1].axis, views[number - 1].angle);
    return 1;
}

moAnnotationView_c* moModel_c::addAnnotationView(std::unique_ptr<moAnnotationView_c> view) {
    if (!view) return nullptr;
    // The counter only rises here, and takeAnnotationView does not lower it. Adding id 7 when it
    // stands at 4 makes it 7; adding id 3 later leaves it at 7.
    m_viewCounter = std::max(m_viewCounter, view->getId());
    hostLog_c::get().addW(L"annotation view added " + view->getName().str() + L" id " + std::to_wstring(view->getId()));
    m_annotationViews.push_back(std::move(view));
    // The argument is empty after the move, so the pointer is taken from the list.
    return m_annotationViews.back().get();
}

std::unique_ptr<moAnnotationView_c> moModel_c::takeAnnotationView(int id) {
    for (auto it = m_annotationViews.begin(); it != m_annotationViews.end(); ++it)
        if ((*it)->getId() == id) {
            // The view must be moved out before the erase, which would otherwise destroy it along
            // with its entry.
            std::unique_ptr<moAnnotationView_c> view = std::move(*it);
            m_annotationViews.erase(it);
            hostLog_c::get().addW(L"annotation view taken out " + view->getName().str() + L" id " +
                                  std::to_wstring(id));
            return view;
        }
    return nullptr;
}

moAnnotationView_c* moModel_c::getViewWithThisId(int id) const {
    for (const auto& v : m_annotationViews)
        if (v->getId() == id) return v.get();
    return nullptr;
}
