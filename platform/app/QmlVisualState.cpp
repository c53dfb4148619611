/*
 * Puts a model's feature folders back for undo and redo, and keeps a list of feature-tree items
 * per configuration that requests read and change. A snapshot copies the folder state when it is
 * built; restore() writes it back and sameAsNow() compares it with the model. Folder members are
 * held by pointer with a serial beside them, so that living() can drop those since freed. The item
 * requests share m_items and reach it through itemsOf() and find(). The two halves meet in
 * snapshotRequest(), which builds a snapshot for its caller.
 */
#include "app/QmlVisualState.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRoutePartFtrFolder.h"
#include "model/moRoutingSpoolFolder.h"
#include "routing/moBaseRouteProperty.h"

#include <algorithm>

namespace {
std::string u8(const CString& s) {
    return toUtf8(s.str());
}

void say(const CString& configuration, const std::string& what) {
    hostLogLine("visual state [" + u8(configuration) + "] " + what);
}

// Both flags must match, so a plain folder is one for which both are false.
bool sameKind(const moFtrFolder_c* f, bool spool, bool routePart) {
    return f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)) == spool &&
           f->IsKindOf(RUNTIME_CLASS(moRoutePartFtrFolder_c)) == routePart;
}
}  // namespace

// ---- snapshot ---------------------------------------------------------------------

QmlVisualSnapshot_c::QmlVisualSnapshot_c(moModel_c* model) : m_model(model) {
    // Without a model the snapshot stays empty: undo() and redo() answer 0 and sameAsNow() answers
    // true. Otherwise the model is held by bare pointer and must still exist when those are
    // called.
    if (!model) return;
    m_order = model->getComponents();
    for (moFtrFolder_c* f : model->getFeatureFolders()) {
        folder_s s;
        s.folder = f;
        s.name = f->getName();
        s.treePosition = f->getTreePosition();
        s.members = f->getIncludedComponents();
        s.features = f->getIncludedFeatures();
        s.endTag = f->hasEndTag();
        if (f->IsKindOf(RUNTIME_CLASS(moRoutePartFtrFolder_c))) {
            auto* rf = static_cast<moRoutePartFtrFolder_c*>(f);
            s.routePart = true;
            s.featureId = rf->getFeatureId();
            rf->getFolderInfo(&s.info);
        } else if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c))) {
            auto* sf = static_cast<moRoutingSpoolFolder_c*>(f);
            s.spool = true;
            s.spoolComponents = sf->getSpoolComponents();
            s.adjoining = sf->getAdjoiningComponents();
            s.segments = sf->getSegmentRefs();
            s.color = sf->getColor();
            s.adjoiningColor = sf->getAdjoiningColor();
        }
        // Serials are read now, while the components surely exist; living() later needs them
        // without touching the pointers.
        for (const auto* list : {&s.members, &s.spoolComponents, &s.adjoining})
            for (const moComponent_c* c : *list)
                if (c) m_serials[c] = c->getSerial();
        m_folders.push_back(s);
    }
}

// Frees no folder or component: the snapshot holds only pointers to them.
QmlVisualSnapshot_c::~QmlVisualSnapshot_c() = default;

// Uses each held pointer only as a key and for comparison. The recorded serial must lead back to
// the same address, so a new component at a reused address does not pass. Null entries have no
// serial and drop out; the order is kept.
std::vector<moComponent_c*> QmlVisualSnapshot_c::living(const std::vector<moComponent_c*>& held) const {
    std::vector<moComponent_c*> out;
    for (moComponent_c* c : held)
        if (auto serial = m_serials.find(c);
            serial != m_serials.end() && moComponent_c::fromSerial(serial->second) == c)
            out.push_back(c);
    return out;
}

int QmlVisualSnapshot_c::undo() {
    if (!m_model) return 0;
    restore();
    hostLogLine("visual state snapshot undone");
    return 1;
}

// Restores the same state as undo(); only the log line differs. Going back and forth between two
// states therefore takes two snapshots.
int QmlVisualSnapshot_c::redo() {
    if (!m_model) return 0;
    restore();
    hostLogLine("visual state snapshot redone");
    return 1;
}

void QmlVisualSnapshot_c::restore() {
    // A part moved for a spool goes back to its place; the folders' places
    // are set below.
    m_model->setFeatureOrder(m_order);
    // Folders made since go; the ones that went come back as new objects.
    // A folder a rebuild freed since is never reached through: only one the
    // model holds now, of the kind it was, is the snapshot's folder still.
    std::vector<moFtrFolder_c*> now = m_model->getFeatureFolders();
    for (folder_s& s : m_folders)
        if (std::find_if(now.begin(), now.end(), [&](const moFtrFolder_c* f) {
                // The address is compared first, so sameKind() only looks into folders the model
                // holds now. The kind check matters because a new folder may sit at a freed one's
                // address, and the casts below rely on the kind.
                return f == s.folder && sameKind(f, s.spool, s.routePart);
            }) == now.end())
            s.folder = nullptr;
    // Members of the spools as they are now leave them; those of the
    // snapshot's spools take theirs again below.
    for (moFtrFolder_c* f : now)
        if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c))) {
            for (moComponent_c* c : f->getIncludedComponents()) c->setSpoolReference(CString());
            // Only segments that still name this folder, ignoring case, are cleared; one that
            // names another spool keeps its name.
            for (moBaseRouteProperty_c* p : static_cast<moRoutingSpoolFolder_c*>(f)->getSegments())
                if (p->getSpoolName().CompareNoCase(f->getName().GetString()) == 0) p->setSpoolName(CString());
        }
    // The loop runs over the copy made above, since taking folders off changes the model's own
    // list. With A and B in the snapshot and A and C in the model, all are taken off, C is
    // deleted, A is reused and B is made anew.
    for (moFtrFolder_c* f : now) m_model->takeFeatureFolder(f);
    for (moFtrFolder_c* f : now)
        if (std::none_of(m_folders.begin(), m_folders.end(), [&](const folder_s& s) { return s.folder == f; }))
            delete f;
    for (folder_s& s : m_folders) {
        // The new object is stored in the snapshot, so that a later undo, redo or comparison
        // recognises it as its folder.
        if (!s.folder)
            s.folder = s.spool       ? new moRoutingSpoolFolder_c(s.name)
                       : s.routePart ? new moRoutePartFtrFolder_c(s.name, s.featureId)
                                     : new moFtrFolder_c(s.name);
        moFtrFolder_c* f = s.folder;
        f->setName(s.name);
        f->setEndTag(s.endTag);
        f->setTreePosition(s.treePosition);
        f->setIncludedFeatures(s.features);
        if (s.routePart) static_cast<moRoutePartFtrFolder_c*>(f)->setFolderInfo(s.info);
        // A copy, because removeComponent() changes the list being walked.
        const std::vector<moComponent_c*> old = f->getIncludedComponents();
        for (moComponent_c* c : old) f->removeComponent(c);
        // Refilling one by one after emptying the folder brings back the members' order. Members
        // of a folder that is no spool get an empty spool reference.
        for (moComponent_c* c : living(s.members)) {
            f->moveToEndTag(c);
            c->setSpoolReference(s.spool ? s.name : CString());
        }
        if (s.spool) {
            auto* sf = static_cast<moRoutingSpoolFolder_c*>(f);
            sf->setSpoolComponents(living(s.spoolComponents));
            sf->setAdjoiningComponents(living(s.adjoining));
            // The references must be set before getSegments() is asked below, which finds the
            // segments from them.
            sf->setSegmentRefs(s.segments);
            for (moBaseRouteProperty_c* p : sf->getSegments()) p->setSpoolName(s.name);
            sf->setColor(s.color);
            sf->setAdjoiningColor(s.adjoiningColor);
        }
        // Folders are added in snapshot order, which sameAsNow() relies on when it compares them
        // index by index.
        m_model->addFeatureFolder(f);
    }
}

bool QmlVisualSnapshot_c::sameAsNow() const {
    if (!m_model) return true;
    const std::vector<moFtrFolder_c*>& now = m_model->getFeatureFolders();
    if (now.size() != m_folders.size()) return false;
    std::vector<moComponent_c*> order;
    // Components no longer in the model are left out, so their going does not count as a change of
    // order.
    for (moComponent_c* c : m_order)
        if (m_model->getFeaturePosition(c) >= 0) order.push_back(c);
    const std::vector<moComponent_c*>& comps = m_model->getComponents();
    // Only the leading part is compared, so components added at the end are ignored. Held A, B, C
    // with B gone gives A, C: a model of A, C, D matches, one of A, D, C does not. A model with
    // fewer components than the held order fails on length.
    if (!std::equal(order.begin(), order.end(), comps.begin(), comps.begin() + std::min(order.size(), comps.size())))
        return false;
    for (size_t i = 0; i < now.size(); ++i) {
        const folder_s& s = m_folders[i];
        const moFtrFolder_c* f = now[i];
        // The folder must be the same object; one deleted and made again under the same name
        // counts as different.
        if (f != s.folder || f->getName() != s.name || f->hasEndTag() != s.endTag ||
            f->getTreePosition() != s.treePosition || f->getIncludedComponents() != s.members ||
            f->getIncludedFeatures() != s.features)
            return false;
        if (s.routePart) {
            moRoutePartFtrFolderInfo_s info;
            static_cast<const moRoutePartFtrFolder_c*>(f)->getFolderInfo(&info);
            // The record is compared field by field, so a field added to it must be added here to
            // count as a change.
            if (info.name != s.info.name || info.partName != s.info.partName || info.covering != s.info.covering ||
                info.outerDiameter != s.info.outerDiameter || info.bendRadius != s.info.bendRadius ||
                info.totalLength != s.info.totalLength || info.routeMade != s.info.routeMade)
                return false;
        }
        if (!s.spool) continue;
        const auto* sf = static_cast<const moRoutingSpoolFolder_c*>(f);
        if (sf->getSpoolComponents() != s.spoolComponents || sf->getAdjoiningComponents() != s.adjoining ||
            sf->getSegmentRefs() != s.segments || sf->getColor() != s.color ||
            sf->getAdjoiningColor() != s.adjoiningColor)
            return false;
    }
    return true;
}

// ---- tree -------------------------------------------------------------------------

void QmlVisualTree_c::itemsChanged(const CString& configuration, const std::vector<CString>& names) {
    std::string list;
    for (const CString& n : names) list += (list.empty() ? "" : ", ") + u8(n);
    hostLogLine("tree [" + u8(configuration) + "] items " + list);
}

void QmlVisualTree_c::refresh(const CString& configuration) {
    hostLogLine("tree [" + u8(configuration) + "] refreshed");
}

// ---- the service ------------------------------------------------------------------

std::vector<QmlVisualState_c::item_s>* QmlVisualState_c::itemsOf(const CString& configuration) {
    // Creates an empty list for a name not seen before, so even a query makes a configuration
    // count as registered. The lower-case key lets names differing only in case share one list.
    return &m_items[lowerW(configuration.str())];
}

QmlVisualState_c::item_s* QmlVisualState_c::find(const CString& configuration, const CString& text) {
    // The pointer returned is good only until the list is changed by an insertion or removal.
    for (item_s& i : *itemsOf(configuration))
        if (i.text.CompareNoCase(text.GetString()) == 0) return &i;
    return nullptr;
}

int QmlVisualState_c::registerConfiguration(const CString& configuration) {
    if (configuration.IsEmpty() || isRegistered(configuration)) return 0;
    // Called only for its side effect of creating the empty list.
    itemsOf(configuration);
    hostLog_c::get().addW(L"visual state " + configuration.str() + L" registered");
    return 1;
}

int QmlVisualState_c::isRegistered(const CString& configuration) const {
    return m_items.count(lowerW(configuration.str())) ? 1 : 0;
}

std::vector<CString> QmlVisualState_c::items(const CString& configuration) const {
    std::vector<CString> out;
    // Looks up without creating, unlike itemsOf(), so asking here registers nothing.
    auto it = m_items.find(lowerW(configuration.str()));
    if (it != m_items.end())
        for (const item_s& i : it->second) out.push_back(i.text);
    return out;
}

int QmlVisualState_c::positionQuery(const CString& configuration, CString* text, int* position, int flag) {
    const std::vector<item_s>& items = *itemsOf(configuration);
    // The last item's index: 2 for three items, -1 for none. The flag changes only the log line.
    const int at = static_cast<int>(items.size()) - 1;
    if (text) *text = at >= 0 ? items[at].text : CString();
    if (position) *position = at;
    say(configuration, "position " + std::to_string(at) + (at >= 0 ? " " + u8(items[at].text) : std::string()) +
                           (flag ? " again" : ""));
    return 1;
}

int QmlVisualState_c::folderRequest(const CString& configuration, const CString& name, int, int, int position, int,
                                    int) {
    const int answer = name.IsEmpty() ? 0 : m_folderAnswer;
    if (answer) {
        std::vector<item_s>& items = *itemsOf(configuration);
        // A name already in the list is not added twice, yet the request is still granted.
        if (!find(configuration, name)) {
            // The new item goes one past the given position, held within the list. With three
            // items, -1 inserts at 0, 1 inserts at 2, and 9 inserts at 3, the end.
            const size_t at = std::clamp<long>(position + 1L, 0L, static_cast<long>(items.size()));
            items.insert(items.begin() + static_cast<long>(at), item_s{name, 1});
        }
    }
    say(configuration,
        "folder " + u8(name) + " after " + std::to_string(position) + " answered " + std::to_string(answer));
    return answer;
}

int QmlVisualState_c::renameRequest(const CString& configuration, const CString& oldName, const CString& newName) {
    item_s* i = find(configuration, oldName);
    // Only the text changes; the item keeps its place and whether it is shown.
    if (i) i->text = newName;
    say(configuration, "rename " + u8(oldName) + " to " + u8(newName) + (i ? "" : " (no such item)"));
    return i ? 1 : 0;
}

int QmlVisualState_c::showRequest(const CString& configuration, const CString& name, int shown) {
    item_s* i = find(configuration, name);
    if (i) i->shown = shown ? 1 : 0;
    say(configuration, std::string(shown ? "show " : "hide ") + u8(name) + (i ? "" : " (no such item)"));
    return i ? 1 : 0;
}

int QmlVisualState_c::updateRequest(const CString& configuration, const CString& text, int, int, int position, int,
                                    int) {
    // Changes no item. An empty text counts as known, and the position is only logged.
    const bool known = text.IsEmpty() || find(configuration, text);
    say(configuration, "update " + std::to_string(position) + (text.IsEmpty() ? "" : " " + u8(text)));
    return known ? 1 : 0;
}

int QmlVisualState_c::visibilityRequest(const CString& configuration, const CString& name, int, int, int, int, int) {
    std::vector<item_s>& items = *itemsOf(configuration);
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const item_s& i) { return i.text.CompareNoCase(name.GetString()) == 0; });
    const bool known = it != items.end();
    // Later items move up by one, so positions obtained earlier may no longer fit.
    if (known) items.erase(it);
    say(configuration, "gone " + u8(name) + (known ? "" : " (no such item)"));
    return known ? 1 : 0;
}

int QmlVisualState_c::snapshotRequest(moConfigurationMgr_c*, moModel_c* model, int kind, QmlVisualSnapshot_c** snapshot,
                                      int, int) {
    // Cleared first, so a refused request leaves the caller with null and not an old pointer.
    if (snapshot) *snapshot = nullptr;
    if (kind != kFolderSnapshot || !model || !snapshot) return 0;
    *snapshot = new QmlVisualSnapshot_c(model);
    hostLogLine("visual state snapshot taken of " + std::to_string(model->getFeatureFolders().size()) + " folders");
    return 1;
}
