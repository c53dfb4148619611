#pragma once
#include "afx/CObject.h"

#include <memory>

class sgEntHandle;

// An entity of a sketch as the user interface names it (what a pick or a
// command hands on): it stands for one sketch entity, or for none.
class QMLAPI uoEntHandle : public CObject {
    DECLARE_DYNAMIC(uoEntHandle)
public:
    // Stands for no entity.
    uoEntHandle();
    // Stands for a copy of the handle.
    explicit uoEntHandle(const sgEntHandle& h);
    ~uoEntHandle() override;
    uoEntHandle(const uoEntHandle&) = delete;
    uoEntHandle& operator=(const uoEntHandle&) = delete;

    // The sketch entity (owned by the handle), or null.
    sgEntHandle* getSketchEntity() const { return m_ent.get(); }

private:
    std::unique_ptr<sgEntHandle> m_ent;
};
