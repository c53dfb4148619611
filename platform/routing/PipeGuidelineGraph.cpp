/*
 * Turns each P&ID line record into a new filteredGuideline and checks its two ends against the
 * assembly. whyUnmatched answers an empty text for a good end, and that emptiness decides whether
 * the line counts as matched. Records of lines come first in the output, then those of
 * inlineLines.
 */
#include "routing/PipeGuidelineGraph.h"
#include "afx/suObList.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routing/filteredGuideline.h"
#include "routing/pipeLineData.h"

IMPLEMENT_DYNAMIC(filteredGuideline, CObject)

namespace {
// Empty when the end is in the assembly, else why not.
CString whyUnmatched(moModel_c* assembly, const CString& component, const CString& port) {
    // Without an assembly each component counts as not found, so the lines are still listed, as
    // unmatched.
    moComponent_c* comp = assembly ? assembly->findComponentByName(component) : nullptr;
    if (!comp) return CString(L"component ") + component + CString(L" not found");
    // An end that names no port is matched by its component alone.
    if (port.IsEmpty()) return CString();
    if (moModel_c* model = comp->getModel(0))
        for (const moConnectionPoint_c* cp : model->getConnectionPoints())
            if (cp && cp->getName().CompareNoCase(port.GetString()) == 0) return CString();
    return CString(L"port ") + port + CString(L" of ") + component + CString(L" not found");
}
}  // namespace

int PipeGuidelineGraph::generateFilteredConnections(suObList* out) const {
    if (!m_lines || !out) return 0;
    int n = 0;
    for (const auto* records : {&m_lines->lines, &m_lines->inlineLines})
        for (const pnidLineRecord_s& r : *records) {
            auto* g = new filteredGuideline;
            g->fromComponent = r.fromComponent;
            g->fromPort = r.fromPort;
            g->toComponent = r.toComponent;
            g->toPort = r.toPort;
            g->reason = whyUnmatched(m_assembly, r.fromComponent, r.fromPort);
            // The second end is checked only when the first is good, so a line with two bad ends
            // reports the from end.
            if (g->reason.IsEmpty()) g->reason = whyUnmatched(m_assembly, r.toComponent, r.toPort);
            g->matched = g->reason.IsEmpty() ? 1 : 0;
            out->AddTail(g);
            ++n;
        }
    return n;
}
