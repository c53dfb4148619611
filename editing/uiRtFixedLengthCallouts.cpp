/*
 * Keeps one set of callouts per route document in a process-wide map keyed by the document's
 * address. Callouts enter a set through show, and each way out (by record, one by one, closing
 * selection, destructor) ends in release, which frees the callout and gives up its hold on the
 * proxy. That proxy is counted across sets, so the last callout to go frees it, whichever document
 * made it.
 */
#include "editing/uiRtFixedLengthCallouts.h"
#include "editing/uiRtLengthManipulatorProxy.h"
#include "editing/uoRouteFixedLengthManipulator.h"
#include "ui/uiSelectionMan.h"

#include <algorithm>
#include <map>

namespace {
std::map<const void*, uiRtFixedLengthCallouts_c*>& sets() {
    static std::map<const void*, uiRtFixedLengthCallouts_c*> byDocument;
    return byDocument;
}
}  // namespace

uiRtFixedLengthCallouts_c* uiRtFixedLengthCallouts_c::of(const void* document, bool make) {
    auto it = sets().find(document);
    if (it != sets().end()) return it->second;
    if (!make) return nullptr;
    // The entry stays until forget is called with the same address; until then a new document at
    // that address would be handed the old set.
    return sets()[document] = new uiRtFixedLengthCallouts_c();
}

void uiRtFixedLengthCallouts_c::forget(const void* document) {
    auto it = sets().find(document);
    if (it == sets().end()) return;
    uiRtFixedLengthCallouts_c* set = it->second;
    // The entry goes before the set is deleted, because the destructor removes callouts from their
    // selections and of must not find a half-destroyed set meanwhile.
    sets().erase(it);
    delete set;
}

std::vector<const void*> uiRtFixedLengthCallouts_c::documents() {
    std::vector<const void*> out;
    for (const auto& [document, set] : sets()) out.push_back(document);
    return out;
}

void uiRtFixedLengthCallouts_c::show(uoRouteFixedLengthManipulator_c* callout, uiSelectionMan_c* selection) {
    if (!callout) return;
    uiRtLengthManipulatorProxy_c* proxy = nullptr;
    if (selection)
        for (uoManipulator_c* m : selection->manipulators())
            if (m->getManipulatorType() == uoManipulatorFixedLength && m->getProxy()) {
                proxy = static_cast<uiRtLengthManipulatorProxy_c*>(m->getProxy());
                break;
            }
    if (!proxy) proxy = new uiRtLengthManipulatorProxy_c();
    // A user is counted only when the proxy changes. Showing the same callout twice would
    // otherwise count it twice, and the count would never come back to 0.
    if (callout->getProxy() != proxy) {
        proxy->addUser();
        callout->setProxy(proxy);
    }
    callout->setOwner(this);
    if (std::find(m_callouts.begin(), m_callouts.end(), callout) == m_callouts.end()) m_callouts.push_back(callout);
    if (selection) {
        selection->addManipulator(callout);
        callout->setSelection(selection);
    }
}

int uiRtFixedLengthCallouts_c::remove(int recordId) {
    // Collected first, because remove erases from m_callouts and would invalidate a loop running
    // over it.
    std::vector<uoRouteFixedLengthManipulator_c*> gone;
    for (uoRouteFixedLengthManipulator_c* m : m_callouts)
        if (recordId == -1 || m->getRecordId() == recordId) gone.push_back(m);
    for (uoRouteFixedLengthManipulator_c* m : gone) remove(m);
    return static_cast<int>(gone.size());
}

void uiRtFixedLengthCallouts_c::remove(uoRouteFixedLengthManipulator_c* callout) {
    if (std::find(m_callouts.begin(), m_callouts.end(), callout) == m_callouts.end()) return;
    if (uiSelectionMan_c* selection = callout->getSelection()) selection->removeManipulator(callout);
    release(callout);
}

void uiRtFixedLengthCallouts_c::selectionClosing(uoRouteFixedLengthManipulator_c* callout) {
    release(callout);
}

void uiRtFixedLengthCallouts_c::release(uoRouteFixedLengthManipulator_c* callout) {
    auto it = std::find(m_callouts.begin(), m_callouts.end(), callout);
    if (it == m_callouts.end()) return;
    m_callouts.erase(it);
    // The proxy is read before the callout that points to it is deleted. With three callouts on
    // one proxy the count falls 3, 2, 1, 0, and the third release deletes it.
    auto* proxy = static_cast<uiRtLengthManipulatorProxy_c*>(callout->getProxy());
    delete callout;
    if (proxy && proxy->removeUser() == 0) delete proxy;
}
