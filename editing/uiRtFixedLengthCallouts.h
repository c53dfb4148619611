#pragma once
#include "qmlexport.h"

#include <vector>

class uiSelectionMan_c;
class uoRouteFixedLengthManipulator_c;

// The fixed-length callouts one route document made. It owns them: a
// callout goes when its document removes it or goes itself, or when the
// selection it is shown with closes with its document, whichever comes
// first. A document removes no other document's callouts; the proxy is
// shared by every fixed-length callout of the top document.
class QMLAPI uiRtFixedLengthCallouts_c {
public:
    uiRtFixedLengthCallouts_c() = default;
    ~uiRtFixedLengthCallouts_c() { remove(-1); }
    uiRtFixedLengthCallouts_c(const uiRtFixedLengthCallouts_c&) = delete;
    uiRtFixedLengthCallouts_c& operator=(const uiRtFixedLengthCallouts_c&) = delete;

    // The set of the route document (compared only, never called); made
    // when asked for, null otherwise. forget frees the set with the
    // callouts it still has.
    static uiRtFixedLengthCallouts_c* of(const void* document, bool make);
    static void forget(const void* document);
    // The documents that have a set now.
    static std::vector<const void*> documents();

    // Takes the callout and shows it with the selection; it shares the
    // proxy of the callouts already shown there, or gets a new one.
    void show(uoRouteFixedLengthManipulator_c* callout, uiSelectionMan_c* selection);
    // Takes out of its selection and frees each callout of the record (-1:
    // all); the proxy goes with the last. Answers how many went.
    int remove(int recordId);
    // Takes one callout of the set out of its selection and frees it.
    void remove(uoRouteFixedLengthManipulator_c* callout);
    // The selection showing the callout is closing: it goes now.
    void selectionClosing(uoRouteFixedLengthManipulator_c* callout);
    const std::vector<uoRouteFixedLengthManipulator_c*>& callouts() const { return m_callouts; }

private:
    void release(uoRouteFixedLengthManipulator_c* callout);
    std::vector<uoRouteFixedLengthManipulator_c*> m_callouts;
};
