/*
 * Creates sketch features for models that allow a route sketch, and keeps the state later calls
 * set on them: notification counts, the route being edited and its size. Temporary segment
 * graphics are held as one counted reference, taken when display goes on and released when it is
 * replaced, turned off or the feature is destroyed.
 */
#include "model/mo3DProfileFeature.h"
#include "gfx/moSolidSegmentInfo.h"
#include "log/hostLog.h"
#include "model/moModel.h"

#include <cstdio>
#include <stdexcept>
#include <string>

IMPLEMENT_DYNAMIC(mo3DProfileFeature_c, sgSketch)

mo3DProfileFeature_c::~mo3DProfileFeature_c() {
    if (m_tempInfo) m_tempInfo->release();
}

mo3DProfileFeature_c* mo3DProfileFeature_c::create3DProfileFeature(moModel_c* model, moComponent_c*,
                                                                   const mgPlane_c* plane, int) {
    if (!model || !model->allowsRouteSketch()) {
        hostLogLine("3D profile feature refused");
        return nullptr;
    }
    hostLogLine("3D profile feature created");
    return plane ? new mo3DProfileFeature_c(*plane) : new mo3DProfileFeature_c();
}

void mo3DProfileFeature_c::doModificationPostNotification(int kind, const sgEntHandle*) {
    ++m_notifications;
    m_lastModification = kind;
    hostLogLine("profile feature notified " + std::to_string(kind));
}

void mo3DProfileFeature_c::doModificationPreNotification(int kind, const sgEntHandle* entity, const sgEntHandle*, int) {
    ++m_preNotifications;
    m_lastPreKind = kind;
    // Packs index and type into one number: index 4 with type 2 gives 4 * 3 + 2 - 1 = 13. A null
    // entity gives -1.
    m_lastPreEntity = entity ? entity->getIndex() * 3 + entity->getType() - 1 : -1;
    hostLogLine("profile feature pre-notified " + std::to_string(kind));
}

void mo3DProfileFeature_c::setEditRoute(int on, moFabricatedRoute_c* route) {
    m_editRoute = on ? route : nullptr;
}

void mo3DProfileFeature_c::setEditRouteSize(double size, moFabricatedRoute_c* route) {
    m_editSize = route ? size : 0.0;
}

void mo3DProfileFeature_c::displayTempSegments(int on, double radius, moSolidSegmentInfo_c* info) {
    if (on && info) {
        if (m_failTempSegments) {
            // Cleared before the throw, so one request fails once; the info already held stays in
            // place.
            m_failTempSegments = 0;
            hostLogLine("temporary segment graphics failed");
            throw std::runtime_error("temporary segment graphics failed");
        }
        // Taken before the old reference is released, so passing the info already held cannot drop
        // its last reference.
        info->addRef();
        if (m_tempInfo) m_tempInfo->release();
        m_tempInfo = info;
        m_tempRadius = radius;
        char line[96];
        std::snprintf(line, sizeof line, "temporary segment graphics on %.6g", radius);
        hostLogLine(line);
        return;
    }
    // Also reached when on is set but info is null, which turns the display off.
    if (!m_tempInfo) return;
    m_tempInfo->release();
    m_tempInfo = nullptr;
    m_tempRadius = 0.0;
    hostLogLine("temporary segment graphics off");
}
