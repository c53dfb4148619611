#pragma once
#include "geom/mgPlane.h"
#include "sketch/sgSketch.h"

#include <functional>
#include <utility>

class moComponent_c;
class moFabricatedRoute_c;
class moModel_c;
class moSolidSegmentInfo_c;

// A 3D profile feature: the feature of a model that holds a 3D sketch on a
// reference plane. In the stand-in the feature and its sketch are one
// object, so a route's sketch is its profile feature. While a route sketch
// is edited the feature is in its route-edit state and may show temporary
// segment graphics (tubes along the sketch segments).
class QMLAPI mo3DProfileFeature_c : public sgSketch {
    DECLARE_DYNAMIC(mo3DProfileFeature_c)
public:
    mo3DProfileFeature_c() = default;
    explicit mo3DProfileFeature_c(const mgPlane_c& plane) : m_plane(plane) {}
    ~mo3DProfileFeature_c() override;

    // A new feature in the model on the plane (the component and the int are
    // the host's and not used); null when the model is missing or does not
    // allow route sketches (moModel_c::allowsRouteSketch). Logged as
    // "3D profile feature created" or "3D profile feature refused".
    // The object as a route profile feature, or null when it is none.
    static mo3DProfileFeature_c* cast(CObject* o) {
        return o && o->IsKindOf(RUNTIME_CLASS(mo3DProfileFeature_c)) ? static_cast<mo3DProfileFeature_c*>(o) : nullptr;
    }
    static mo3DProfileFeature_c* create3DProfileFeature(moModel_c* model, moComponent_c* comp, const mgPlane_c* plane,
                                                        int);
    const mgPlane_c& getPlane() const { return m_plane; }

    // ---- route-edit state: the three operations the route document opens
    // it with (1, route), (1), (size, route) and closes it with (0, null),
    // (0), (0, null) ----
    void setEditRoute(int on, moFabricatedRoute_c* route);
    void setRouteEditMode(int on) { m_routeEditMode = on ? 1 : 0; }
    void setEditRouteSize(double size, moFabricatedRoute_c* route);
    moFabricatedRoute_c* getEditRoute() const { return m_editRoute; }
    int isInRouteEdit() const { return m_routeEditMode; }
    double getEditRouteSize() const { return m_editSize; }

    // ---- temporary segment graphics ----
    // on 1: shows tubes of the radius along the segments, drawn from the
    // segment information (the feature keeps a use of it); on 0: removes
    // them. Logged as "temporary segment graphics on <radius>" and
    // "temporary segment graphics off".
    void displayTempSegments(int on, double radius, moSolidSegmentInfo_c* info);
    int isShowingTempSegments() const { return m_tempInfo ? 1 : 0; }
    double getTempSegmentRadius() const { return m_tempRadius; }
    moSolidSegmentInfo_c* getTempSegmentInfo() const { return m_tempInfo; }
    // The graphics of the next showing of temporary segments cannot be
    // made: that call throws std::runtime_error (once), logged as
    // "temporary segment graphics failed". For tests.
    void failNextTempSegments() { m_failTempSegments = 1; }

    // ---- feature state ----
    // A suppressed feature keeps its sketch but takes no part in its
    // model's updates: its route does not follow the fittings on it.
    void setSuppressed(int on) { m_suppressed = on ? 1 : 0; }
    int isSuppressed() const { return m_suppressed; }

    // ---- host update ----
    // Marks the feature's node for the host's next update (the flags are
    // the host's); counted.
    void markNode(int, int, int) { ++m_nodeMarks; }
    int nodeMarks() const { return m_nodeMarks; }
    // The host is told after the fact that an entity of the feature changed
    // (kind 3: it was dragged); counted, the last kind kept. Logged as
    // "profile feature notified KIND".
    void doModificationPostNotification(int kind, const sgEntHandle* entity);
    // The host is told before an entity of the feature changes (kind 1: a
    // spline is split), with a second entity where the change has one (the
    // int is the host's); counted, the last kind and entity kept. Logged as
    // "profile feature pre-notified KIND".
    void doModificationPreNotification(int kind, const sgEntHandle* entity, const sgEntHandle* second, int);
    int modificationPreNotifications() const { return m_preNotifications; }
    int lastPreNotifiedKind() const { return m_lastPreKind; }
    // The entity's id (index x 3 + type - 1), -1 before any.
    int lastPreNotifiedEntity() const { return m_lastPreEntity; }
    int modificationNotifications() const { return m_notifications; }
    int lastModificationKind() const { return m_lastModification; }
    // An edit of the feature the host holds back until the route's edit is
    // finished (null when none). Running it clears it.
    void setPendingEdit(std::function<void()> edit) { m_pendingEdit = std::move(edit); }
    int hasPendingEdit() const { return m_pendingEdit ? 1 : 0; }
    void runPendingEdit() {
        std::function<void()> edit = std::move(m_pendingEdit);
        m_pendingEdit = nullptr;
        if (edit) edit();
    }

private:
    int m_nodeMarks = 0;
    int m_notifications = 0;
    int m_lastModification = 0;
    int m_preNotifications = 0;
    int m_lastPreKind = 0;
    int m_lastPreEntity = -1;
    int m_suppressed = 0;
    std::function<void()> m_pendingEdit;
    int m_failTempSegments = 0;
    mgPlane_c m_plane{mgPoint_c(0, 0, 0), mgVector_c(0, 0, 1)};
    moFabricatedRoute_c* m_editRoute = nullptr;  // not owned
    int m_routeEditMode = 0;
    double m_editSize = 0.0;
    moSolidSegmentInfo_c* m_tempInfo = nullptr;  // one use held
    double m_tempRadius = 0.0;
};
