/*
 * Keeps a document's selected items, oldest first, and the manipulators shown with them. submit
 * takes ownership of an item, while a replacing submit, clear, remove and the destructor delete
 * items, so a pointer got from a query is good only until one of those frees it. Manipulators are
 * merely listed and are told when they are dropped. pick only reports what the filter found;
 * selecting it takes a separate submit.
 */
#include "ui/uiSelectionMan.h"
#include "afx/CString.h"
#include "app/utRecorder.h"
#include "geom/mgPoint.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "routing/moFabRouteTubeRef.h"
#include "sketch/sgEntHandle.h"
#include "ui/CMainFrame.h"
#include "ui/uiModelDoc.h"
#include "ui/uiPickFilter.h"
#include "ui/uoManipulator.h"
#include "ui/uoSelHighlighted.h"
#include "ui/uoSelRequest.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

uiSelectionMan_c::~uiSelectionMan_c() {
    for (auto* i : m_items) delete i;
    // A manipulator may free itself here: the list is not read after it.
    const std::vector<uoManipulator_c*> gone = std::move(m_manipulators);
    // The list is empty before any call goes out, so a manipulator that calls removeManipulator
    // from selectionClosing gets 0 and the loop over gone is not disturbed.
    m_manipulators.clear();
    for (auto* m : gone) m->selectionClosing();
}

void uiSelectionMan_c::addManipulator(uoManipulator_c* m) {
    if (m && std::find(m_manipulators.begin(), m_manipulators.end(), m) == m_manipulators.end())
        m_manipulators.push_back(m);
}

int uiSelectionMan_c::removeManipulator(uoManipulator_c* m) {
    auto it = std::find(m_manipulators.begin(), m_manipulators.end(), m);
    if (it == m_manipulators.end()) return 0;
    // The entry goes before detachFromSelection runs, so a call back into the manager no longer
    // finds m.
    m_manipulators.erase(it);
    m->detachFromSelection();
    return 1;
}

void uiSelectionMan_c::clearManipulators() {
    std::vector<uoManipulator_c*> gone;
    // Looping over a swapped-out copy keeps the iteration valid even if a manipulator adds or
    // removes entries while it detaches.
    gone.swap(m_manipulators);
    for (auto* m : gone) m->detachFromSelection();
    hostLogLine("manipulators cleared " + std::to_string(gone.size()));
}

namespace {
// What a highlighted item shows, for the log.
std::string highlightedThing(const uoSelectedObj_c* item) {
    CObject* o = item->getObject();
    if (o && o->IsKindOf(RUNTIME_CLASS(moComponent_c)))
        return "component " + toUtf8(static_cast<moComponent_c*>(o)->name().str());
    if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c)))
        return "faces of tube body " + toUtf8(static_cast<moFabRouteTubeRef_c*>(o)->getBodyName().str());
    if (const sgEntHandle* e = uoSelectedObj_c::sketchEntityOf(item))
        return "sketch entity " + std::to_string(e->getType()) + " " + std::to_string(e->getIndex());
    // Reached by items with no object or one of another kind, which the log can tell apart by type
    // number alone.
    return "selection type " + std::to_string(item->getSelType());
}

// The host draws a selected item in its special highlight colour with the
// items highlighted along with it.
void logHighlights(const uoSelectedObj_c* item) {
    if (!item->IsKindOf(RUNTIME_CLASS(uoSelHighlighted_c))) return;
    const auto* h = static_cast<const uoSelHighlighted_c*>(item);
    if (h->getHighLightColor() > 0)
        hostLogLine("highlighted " + highlightedThing(h) + " colour " + std::to_string(h->getHighLightColor()));
    for (const uoSelectedObj_c* more : h->getAdditionalItems()) {
        // An additional item without a colour of its own is still logged, with colour 0, whereas
        // the main item is logged only for a colour above 0.
        const int colour = more->IsKindOf(RUNTIME_CLASS(uoSelHighlighted_c))
                               ? static_cast<const uoSelHighlighted_c*>(more)->getHighLightColor()
                               : 0;
        hostLogLine("highlighted with it " + highlightedThing(more) + " colour " + std::to_string(colour));
    }
}
}  // namespace

int uiSelectionMan_c::submit(uoSelectedObj_c* item, int add, int notify) {
    if (!item) return 0;
    if (!add) {
        // The item handed in must not be one already held, since all held items are deleted here
        // before it is stored.
        for (auto* i : m_items) delete i;
        m_items.clear();
    }
    m_items.push_back(item);
    hostLogLine("selection submitted " + std::to_string(item->getSelType()));
    utRecorder_c::recordSelection(item->getSelType());
    logHighlights(item);
    // What the user selected answers a command's post-selection request:
    // the command is issued again.
    if (notify && m_doc)
        if (unsigned pending = m_doc->takePostSelect()) postCommandToMainWindow(pending);
    return 1;
}

void uiSelectionMan_c::clear(int, int, int, int, int, int) {
    // None of the six flags is read: each call drops all items, and the manipulators stay listed.
    for (auto* i : m_items) delete i;
    m_items.clear();
    hostLogLine("selection cleared");
}

int uiSelectionMan_c::pick(uiPickFilter_c* filter, uiModelDoc_c* doc, const mgPoint_c& at, const CString& name, int,
                           int flag, CObject** out) {
    CObject* picked = filter ? filter->pickAt(doc, at, name, flag) : nullptr;
    // A number in this format takes at most 13 characters, as in -1.23457e-300, so three with two
    // spaces fit in 96.
    char where[96];
    std::snprintf(where, sizeof where, "%.6g %.6g %.6g", at.x(), at.y(), at.z());
    hostLogLine(std::string("pick at ") + where + (picked ? " picked" : " nothing"));
    if (!picked) return 1;
    if (out) *out = picked;
    return 0;
}

int uiSelectionMan_c::remove(uoSelectedObj_c* item) {
    // The search compares addresses without reading the item, so a null or unknown pointer just
    // answers 0.
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end()) return 0;
    m_items.erase(it);
    delete item;
    return 1;
}

std::vector<uoSelectedObj_c*> uiSelectionMan_c::getSelectedObjects(int type) const {
    std::vector<uoSelectedObj_c*> out;
    // Walking backwards puts the newest first: for items of types 3, 5, 3 a request for type 3
    // gives the third, then the first.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (type < 0 || (*it)->getSelType() == type) out.push_back(*it);
    return out;
}

int uiSelectionMan_c::countOfType(int type) const {
    return static_cast<int>(std::count_if(
        m_items.begin(), m_items.end(), [&](const uoSelectedObj_c* i) { return type < 0 || i->getSelType() == type; }));
}

uoSelectedObj_c* uiSelectionMan_c::getLastSelectedObj(const uoSelRequest_c& request) const {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (request.accepts(*it)) return *it;
    return nullptr;
}
