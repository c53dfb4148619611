#include "ui/uiDveFlattenRouteMoveCopyDlg.h"
#include "log/hostLog.h"

#include <sstream>

uiDveFlattenRouteMoveCopyDlg_c::uiDveFlattenRouteMoveCopyDlg_c(uiModelDoc_c* doc, uiFlatttenRouteMoveCopyCmd_c*,
                                                               const mgVector_c& direction, int operation)
    : m_doc(doc), m_direction(direction), m_operation(operation) {}

void uiDveFlattenRouteMoveCopyDlg_c::SetEntArray(const std::vector<sgEntHandle>& entities) {
    m_entities = entities;
    size_t points = 0;
    for (const auto& e : entities) points += e.isPoint() ? 1 : 0;
    hostLogLine("move/copy page entities " + std::to_string(entities.size()) + " segments " +
                std::to_string(entities.size() - points) + " points " + std::to_string(points));
}

void uiDveFlattenRouteMoveCopyDlg_c::show() {
    std::ostringstream os;
    os << "move/copy page shown direction " << m_direction.x() << ' ' << m_direction.y() << ' ' << m_direction.z()
       << " operation " << m_operation;
    hostLogLine(os.str());
}

void uiDveFlattenRouteMoveCopyDlg_c::ApplyMoveRouteSegmentThroughAPI(double dx, double dy) {
    std::ostringstream os;
    os << "move/copy applied " << dx << ' ' << dy;
    hostLogLine(os.str());
}
