#pragma once
#include "afx/CObject.h"
#include "geom/mgXform.h"

class moComponent_c;
class uiModelDoc_c;
class uiDragObject_c;

// What the host's component-move tools ask of a drag customisation: it may
// change each proposed transform of the dragged component, is told when the
// drag starts and ends, and may do work with the final transform. The order
// of the virtual operations is the host's table order.
class QMLAPI moComponentMoveCustomisation_c : public CObject {
    DECLARE_DYNAMIC(moComponentMoveCustomisation_c)
public:
    moComponentMoveCustomisation_c() = default;
    moComponentMoveCustomisation_c(const moComponentMoveCustomisation_c&) = delete;
    moComponentMoveCustomisation_c& operator=(const moComponentMoveCustomisation_c&) = delete;

    virtual int hostQuery() const { return 0; }
    virtual void updateDragXform(mgXform_c& proposed) = 0;
    virtual int applyFinalXform(const mgXform_c& final) = 0;
    ~moComponentMoveCustomisation_c() override = default;
    virtual void onDragStart() {}
    virtual void onDragEnd() {}
    // Binds the dragged component; 0 refuses the drag, *messageId may then
    // name the reason.
    virtual int initForComponent(moComponent_c* dragged, unsigned int* messageId) = 0;
    virtual int initForSecondComponent(moComponent_c*, unsigned int*) { return 1; }
    virtual int isEditRouteDrag() const { return 0; }
    virtual int updateDragXformAlt(mgXform_c&) { return 0; }
    virtual mgXform_c getDragXform() const { return mgXform_c(); }

    // The drag's document and the host's drag object (the running move and
    // the dragged component); both null outside a drag of the move tools.
    uiModelDoc_c* getDocument() const { return m_doc; }
    void setDocument(uiModelDoc_c* doc) { m_doc = doc; }
    uiDragObject_c* getDragObject() const { return m_dragObject; }
    void setDragObject(uiDragObject_c* d) { m_dragObject = d; }

private:
    uiModelDoc_c* m_doc = nullptr;
    uiDragObject_c* m_dragObject = nullptr;
};
