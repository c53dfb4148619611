/*
 * Turns a click on a fixed-length callout into a selection of the route segments its label names.
 * The click handler parses the ids from the label and passes them one at a time to
 * highlightPropertySection, which looks up the segment's sketch entities in the route's property
 * map and submits them as one contour. The route is looked up anew for each id, so the proxy holds
 * no route and can serve callouts of several route documents.
 */
#include "editing/uiRtLengthManipulatorProxy.h"
#include "editing/uoRouteFixedLengthManipulator.h"
#include "log/hostLog.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/routePageIds.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoHighLightColorData.h"
#include "ui/uoSelSketchContour.h"

#include <string>
#include <vector>

namespace {
constexpr int kGroupColour = 31;
}  // namespace

int uiRtLengthManipulatorProxy_c::onLClick(uoManipulator_c* manipulator) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    // A missing view or frame only leaves page null, and the click then goes on to select.
    uiBaseView_c* view = top && top->hasActiveBrepView() ? top->activeBrepView() : nullptr;
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    uiDvePage_c* page = frame ? frame->getActiveDVEDialog() : nullptr;
    // The fixed-length page works on the segments itself.
    if (page && page->getTemplateId() == kPageFixedLength) return 1;
    if (!manipulator || !manipulator->IsKindOf(RUNTIME_CLASS(uoCalloutManipulator_c))) return 0;
    const CString& label = static_cast<uoCalloutManipulator_c*>(manipulator)->getLabel();
    uiSelectionMan_c* selection = top ? top->getSelectionMan() : nullptr;
    if (!selection) return 0;
    // Cleared once, before the loop, so that the segments replace the earlier selection but add up
    // among themselves.
    selection->clear(1, 1, 0, 0, 0, 1);
    // A comma means several ids: a label ending in ": 4,7" is selected in colour 31, one ending in
    // ": 4" gets -1, no special colour.
    const int colour = label.str().find(L',') != std::wstring::npos ? kGroupColour : -1;
    for (int id : uoRouteFixedLengthManipulator_c::labelSegmentIds(label)) highlightPropertySection(id, top, colour);
    return 1;
}

int uiRtLengthManipulatorProxy_c::highlightPropertySection(int segmentId, uiAssemblyDoc_c* document, int colour) {
    moFabricatedRoute_c* route = uoRouteFixedLengthManipulator_c::routeOfTop(document);
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!map || !sk || !document) return 0;
    // Entities whose handle is not valid in the sketch are left out. If none remains nothing is
    // submitted, yet the result is still 1 when there is a selection manager.
    std::vector<sgEntHandle> entities;
    for (auto& [type, index] : map->getSketchEntitiesForRouteSegment(static_cast<unsigned>(segmentId), 0))
        if (sgEntHandle(sk, index, type).isValid()) entities.emplace_back(sk, index, type);
    uiSelectionMan_c* selection = document->getSelectionMan();
    if (selection && !entities.empty()) {
        auto* item =
            new uoSelSketchContour_c(entities, document->hasActiveBrepView() ? document->activeBrepView() : nullptr);
        if (colour != -1) item->setSpecialHighLightData(new uoHighLightColorData_c(static_cast<unsigned>(colour)));
        selection->submit(item, 1, 1);
        hostLogLine("route segment " + std::to_string(segmentId) + " selected colour " + std::to_string(colour));
    }
    return selection ? 1 : 0;
}
