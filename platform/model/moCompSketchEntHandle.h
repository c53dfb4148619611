#pragma once
#include "afx/CObject.h"
#include "sketch/sgEntHandle.h"

#include <cstdint>

class moComponent_c;
class moRefWrapper_c;
class sgSketch;

// A sketch entity of a component's route sketch as seen from that
// component: what a mate on the entity holds. The component is kept by its
// serial number, so a handle of a deleted component gives no reference.
class QMLAPI moCompSketchEntHandle_c : public CObject {
    DECLARE_DYNAMIC(moCompSketchEntHandle_c)
public:
    // comp null: the component of whichever context asks (a handle read
    // back from a document before its route is placed). The int is the
    // host's.
    moCompSketchEntHandle_c(moComponent_c* comp, sgSketch* feature, const sgEntHandle& entity, int);

    const sgEntHandle& getEntity() const { return m_entity; }
    sgSketch* getFeature() const { return m_feature; }
    // The component the handle was made in, null when unbound or deleted.
    moComponent_c* getComponent() const;
    // The entity as a mate entity of the context component: a new sketch
    // curve the caller owns; null when the handle belongs to another
    // component or its entity is no longer in the sketch.
    moRefWrapper_c* getReferenceInContext(moComponent_c* context) const;

private:
    std::uint64_t m_serial = 0;
    sgSketch* m_feature;
    sgEntHandle m_entity;
};
