#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

#include <cstdint>
#include <string>

class mgXform_c;
class moComponent_c;
class moModel_c;
class sgEntHandle;
class sgSketch;

// One entity a mate holds: a piece of geometry of a component (a connection
// point, a reference plane or axis, a sketch curve) or of the assembly that
// owns the mate. The component is named by its serial number, so a wrapper
// whose component was deleted resolves to nothing instead of dangling.
class QMLAPI moRefWrapper_c : public CObject {
    DECLARE_DYNAMIC(moRefWrapper_c)
public:
    // The kind of geometry; kept in saved documents, so never renumbered.
    enum kind_e { kindPoint = 1, kindCurve = 2, kindPlane = 3, kindAxis = 4, kindFace = 5 };

    // comp null: the geometry of the assembly that owns the mate.
    moRefWrapper_c(moComponent_c* comp, int kind, const CString& entityName);
    ~moRefWrapper_c() override = default;

    // The host's copy operation: a new wrapper of the same entity, the
    // caller's to free.
    virtual moRefWrapper_c* copy() const { return new moRefWrapper_c(*this); }

    // The component the entity belongs to (never a chain object: a chain
    // given is taken as its last link); null for the assembly's own
    // geometry or a component that no longer exists.
    moComponent_c* getComponent() const;
    int hasComponent() const { return m_serial != 0 ? 1 : 0; }
    // Points the entity at the same geometry of another component (a chain
    // names its last link). Answers 1 when that component has the entity;
    // the int is the host's.
    int replaceComponent(moComponent_c* comp, int);
    // Takes the entity in the context of the component's model: a feature
    // of the assembly that holds the component (its first reference plane)
    // is then read in the component's coordinates. The ints are the host's;
    // 1 done, 0 without a component.
    int establishExternalContext(int, int);
    int hasExternalContext() const { return m_externalContext; }
    // Whether the entity can be found now: its component exists and holds
    // a geometry of that name (a sketch curve: an entity of that id in the
    // component's route sketch).
    virtual int isResolved() const;

    int getKind() const { return m_kind; }
    int isPoint() const { return m_kind == kindPoint ? 1 : 0; }
    int isCurve() const { return m_kind == kindCurve ? 1 : 0; }
    int isPlane() const { return m_kind == kindPlane ? 1 : 0; }
    // The entity's name in its component (connection point, plane, axis).
    const CString& getEntityName() const { return m_entityName; }
    // "component:entity" as the event log and the tests show it.
    virtual std::string describe() const;
    // 1 for a reference a sketch takes an external entity from
    // (moSketchExtRef_w).
    virtual int isSketchExtRef() const { return 0; }

protected:
    moRefWrapper_c(const moRefWrapper_c&) = default;

private:
    std::uint64_t m_serial = 0;
    int m_kind;
    CString m_entityName;
    int m_externalContext = 0;
};

// A curve entity of a mate; a sketch curve names its sketch entity by id
// (index × 3 + type − 1) in the route sketch of its component's model.
class QMLAPI moCurveRef_w : public moRefWrapper_c {
    DECLARE_DYNAMIC(moCurveRef_w)
public:
    // A sketch curve of the component's route sketch.
    moCurveRef_w(moComponent_c* comp, unsigned sketchEntityId);
    moRefWrapper_c* copy() const override { return new moCurveRef_w(*this); }
    int isSketchCurve() const { return 1; }
    unsigned getSketchEntityId() const { return m_id; }
    int isResolved() const override;
    std::string describe() const override;

protected:
    moCurveRef_w(const moCurveRef_w&) = default;

private:
    unsigned m_id;
};

// A reference a sketch takes an external entity from: a component's
// reference geometry (an axis or a plane) picked to measure from. The
// geometry as it was picked (a moCompRefAxis_c or a moRefPlane_c, placed in
// the assembly) is kept, not owned, for sgSketch::addExternalEntity.
class QMLAPI moSketchExtRef_w : public moRefWrapper_c {
    DECLARE_DYNAMIC(moSketchExtRef_w)
public:
    moSketchExtRef_w(moComponent_c* comp, int kind, const CString& entityName, CObject* geometry = nullptr)
        : moRefWrapper_c(comp, kind, entityName), m_geometry(geometry) {}
    moRefWrapper_c* copy() const override { return new moSketchExtRef_w(*this); }
    int isSketchExtRef() const override { return 1; }
    CObject* getGeometry() const { return m_geometry; }
    // The entity the reference names brought into the sketch as external
    // geometry placed by toSketch (assembly to sketch space): an axis as an
    // external line, a plane as an external plane, each with a reference
    // wrapper of the reference's component. One the same geometry brought
    // in before is answered again. 1 and *out set; 0 without a sketch or
    // for geometry a sketch cannot take.
    int addExternalEntity(sgSketch* sketch, const mgXform_c& toSketch, sgEntHandle* out) const;

protected:
    moSketchExtRef_w(const moSketchExtRef_w&) = default;

private:
    CObject* m_geometry;  // not owned
};
