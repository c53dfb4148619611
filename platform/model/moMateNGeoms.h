#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "model/moRefWrapper.h"

#include <memory>
#include <vector>

class moComponent_c;
class moModel_c;

// Kinds of mates; kept in saved documents, so never renumbered.
enum moMateType_e {
    moMateTypeCoincident = 0,
    moMateTypeConcentric = 1,
    moMateTypePerpendicular = 2,
    moMateTypeParallel = 3,
    moMateTypeTangent = 4,
    moMateTypeDistance = 5,
    moMateTypeAngle = 6,
};

// How a mate turns its second entity against its first.
enum moMateAlign_e { moMateAligned = 0, moMateAntiAligned = 1, moMateClosest = 2 };

// A mate of an assembly: its kind, the entities it holds (two for the
// mates routing meets) and their alignment. The assembly that owns it keeps
// it in its mate list (moModel_c::getMateList). There is no solver: a mate
// is a record that is checked when it is rebuilt, not a force that moves
// its components.
class QMLAPI moMateNGeoms_c : public CObject {
    DECLARE_DYNAMIC(moMateNGeoms_c)
public:
    // A mate of the kind; a coincident mate is a moMateCoincident. Takes
    // the wrappers.
    static moMateNGeoms_c* create(int type, moRefWrapper_c* first, moRefWrapper_c* second, int alignment);
    ~moMateNGeoms_c() override;
    moMateNGeoms_c(const moMateNGeoms_c&) = delete;
    moMateNGeoms_c& operator=(const moMateNGeoms_c&) = delete;
    // A copy with copies of the entities, not in any assembly.
    moMateNGeoms_c* clone() const;

    int getType() const { return m_type; }
    int getAlignment() const { return m_alignment; }
    void setAlignment(int a) { m_alignment = a; }
    const CString& getName() const { return m_name; }
    void setName(const CString& n) { m_name = n; }
    // The assembly whose mate list holds the mate; null while outside one.
    moModel_c* getOwner() const { return m_owner; }
    void setOwner(moModel_c* m) { m_owner = m; }
    // A deactivated mate holds nothing in place until it is activated
    // again (the mate dialog deactivates every mate of a document).
    int isActive() const { return m_active; }
    void setActive(int active) { m_active = active ? 1 : 0; }

    int getNumGeoms() const { return static_cast<int>(m_geoms.size()); }
    moRefWrapper_c* getGeomAt(int i) const;
    // The index of the first entity that belongs to the component (a chain
    // names its last link), or -1.
    int findEntityOf(const moComponent_c* comp) const;
    // Whether an entity belongs to the component.
    int involves(const moComponent_c* comp) const { return findEntityOf(comp) >= 0 ? 1 : 0; }
    // Puts the wrapper (taken) in place of entity i, freeing the old one;
    // logged "mate entity replaced NAME I ENTITY". 0, the wrapper freed,
    // for an index out of range or a null wrapper.
    int replaceEntityAt(int i, moRefWrapper_c* wrapper);
    // Rebuilds the mate after its entities changed: it is in error while an
    // entity cannot be resolved. Logged "mate rebuilt NAME ok|error";
    // answers 1 when the mate is sound.
    int createAfterReplace();
    // Solves the mate again on its entities, as a rebuild does; answers 1
    // when it is sound.
    int resolve();
    int isInError() const { return m_error; }

protected:
    explicit moMateNGeoms_c(int type) : m_type(type) {}

private:
    int m_active = 1;
    int m_type;
    int m_alignment = moMateAligned;
    int m_error = 0;
    CString m_name;
    moModel_c* m_owner = nullptr;
    std::vector<std::unique_ptr<moRefWrapper_c>> m_geoms;
};

// A coincident mate (the kind that holds a component on a route line).
class QMLAPI moMateCoincident : public moMateNGeoms_c {
    DECLARE_DYNAMIC(moMateCoincident)
public:
    moMateCoincident() : moMateNGeoms_c(moMateTypeCoincident) {}
};
