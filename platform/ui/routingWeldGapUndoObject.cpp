/*
 * Extends the sketch undo step with a route's weld-gap map and, for chosen lines, the weld-gap
 * setting of their route property. The map is copied at construction, while settings are added
 * line by line through keepSettingOf before they are changed.
 */
#include "ui/routingWeldGapUndoObject.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"

IMPLEMENT_DYNAMIC(routingWeldGapUndoObject_c, skUndoObject)

routingWeldGapUndoObject_c::routingWeldGapUndoObject_c(uiModelDoc_c* doc, moFabricatedRoute_c* route,
                                                       const CString& name)
    : skUndoObject(doc, route ? route->getRouteSketch() : nullptr, name, 0, nullptr, 1), m_route(route),
      m_gaps(route ? route->getWeldGapMgr().getWeldGapMap() : moWeldGapMgr_c::weldGapMap_t()) {}

uiUndoObject_c* routingWeldGapUndoObject_c::makeCounterpart() {
    auto* c = new routingWeldGapUndoObject_c(getDocument(), m_route, getName());
    c->holdCopyOfSketch();
    // Reads the present settings of the same lines, so the counterpart covers what this step will
    // overwrite.
    for (const auto& [line, setting] : m_settings) c->keepSettingOf(line);
    return c;
}

moBaseRouteProperty_c* routingWeldGapUndoObject_c::propertyOfLine(moFabricatedRoute_c* route, int lineIndex) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!map || !route->getRouteSketch()) return nullptr;
    const sgLineHandle line(route->getRouteSketch(), lineIndex);
    // An index that gives no valid line also falls back to the default property.
    moBaseRouteProperty_c* p = line.isValid() ? map->getProperty(&line) : nullptr;
    return p ? p : map->getDefaultProperty();
}

void routingWeldGapUndoObject_c::keepSettingOf(int lineIndex) {
    // Keeps the line index rather than the property, since the base undo restores the route's
    // properties. Without a property nothing is kept.
    if (const moBaseRouteProperty_c* p = propertyOfLine(m_route, lineIndex))
        m_settings.emplace_back(lineIndex, p->weldGapSetting());
}

int routingWeldGapUndoObject_c::undo() {
    const int done = skUndoObject::undo();
    if (done && m_route) m_route->getWeldGapMgr().setWeldGapMap(m_gaps);
    if (done)
        for (const auto& [line, setting] : m_settings)
            if (moBaseRouteProperty_c* p = propertyOfLine(m_route, line)) p->setWeldGapSetting(setting);
    return done;
}
