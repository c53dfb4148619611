#pragma once
#include "geom/mgVector.h"
#include "sketch/sgEntHandle.h"

#include <vector>

class uiFlatttenRouteMoveCopyCmd_c;
class uiModelDoc_c;

// Stand-in for the host's move/copy page of flattened-route segments: it
// keeps the entities it moves and logs what it is given.
class QMLAPI uiDveFlattenRouteMoveCopyDlg_c {
public:
    uiDveFlattenRouteMoveCopyDlg_c(uiModelDoc_c* doc, uiFlatttenRouteMoveCopyCmd_c* cmd, const mgVector_c& direction,
                                   int operation);
    // Logged as "move/copy page entities <n> segments <s> points <p>".
    void SetEntArray(const std::vector<sgEntHandle>& entities);
    const std::vector<sgEntHandle>& getEntArray() const { return m_entities; }
    // Shows the page; logged as "move/copy page shown direction <x> <y> <z>
    // operation <n>", then each of its points as "move/copy page point <i>
    // at <x> <y> <z>". A move the person typed (queueMove) is applied at once
    // and OK pressed.
    void show();
    // Moves the page's entities by (dx, dy) in the sketch's plane, one undo
    // step "Move" on the document; logged as "move/copy applied <dx> <dy>",
    // then each point as "move/copy moved point <i> to <x> <y> <z>".
    void ApplyMoveRouteSegmentThroughAPI(double dx, double dy);
    // What the person types on the next page shown: the distances along X
    // and Y (metres), then OK. Without one the page is left as it opened.
    static void queueMove(double dx, double dy);
    uiModelDoc_c* getDocument() const { return m_doc; }

private:
    uiModelDoc_c* m_doc;
    mgVector_c m_direction;
    int m_operation;
    std::vector<sgEntHandle> m_entities;
};
