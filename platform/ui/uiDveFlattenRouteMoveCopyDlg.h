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
    // Shows the page; logged as "move/copy page shown direction <x> <y> <z> operation <n>".
    void show();
    // A move asked for through the automation interface; logged as
    // "move/copy applied <dx> <dy>".
    void ApplyMoveRouteSegmentThroughAPI(double dx, double dy);
    uiModelDoc_c* getDocument() const { return m_doc; }

private:
    uiModelDoc_c* m_doc;
    mgVector_c m_direction;
    int m_operation;
    std::vector<sgEntHandle> m_entities;
};
