#pragma once
#include "afx/CObject.h"
#include "geom/mgVector.h"
#include "ui/uoSpecialHighLightData.h"

#include <memory>

class moComponent_c;
class moRefWrapper_c;
class sgEntHandle;
class uiAssemblyDoc_c;
class uiBaseView_c;

// Selection types of the host that the system asks for.
enum uoSelType_e {
    uoSelType_none = 0,
    uoSelType_edge = 1,        // an edge of a body
    uoSelType_face = 2,        // a face of a body (its object a moFace_c)
    uoSelType_datumAxis = 5,   // a reference axis (its object a moCompRefAxis_c)
    uoSelType_datumPlane = 6,  // a reference plane (its object a moRefPlane_c)
    uoSelType_sketchPoint = 11,
    uoSelType_sketchSegment = 10,  // a route segment (line, arc or spline of a sketch)
    uoSelType_component = 20,
    uoSelType_connectionPoint = 66,
    uoSelType_spoolFolder = 233,
    uoSelType_sketchContour = 120,    // a chain of sketch segments picked as one
    uoSelType_routePartFolder = 227,  // a route-part feature folder (moRoutePartFtrFolder_c)
    uoSelType_tubeBody = 231,         // a tube body feature (moTubeBodyFeature_c)
    uoSelType_extSketchSegment = 24,  // a segment of another sketch (a flattened route's)
    uoSelType_extSketchPoint = 25,    // a point of another sketch (a flattened route's)
    uoSelType_routePoint = 70,        // a route point of a component (its object a moRoutePoint_c)
    uoSelType_sketchPickOther = 158,  // a further sketch pick a split may start from (the stand-in makes none)
};

// One selected item: its selection type and the object it names (not owned).
class QMLAPI uoSelectedObj_c : public CObject {
    DECLARE_DYNAMIC(uoSelectedObj_c)
public:
    explicit uoSelectedObj_c(int selType, CObject* object = nullptr, uiBaseView_c* view = nullptr)
        : m_type(selType), m_object(object), m_view(view) {}

    // A copy of the item (type, object, view and components) that the
    // caller owns.
    uoSelectedObj_c* clone() const;
    // A component picked in the document (in its active view), as a new
    // item the caller owns; null without a component.
    static uoSelectedObj_c* createCompSelObj(uiAssemblyDoc_c* doc, moComponent_c* comp);
    // Deletes what the item names from the document, as the host's delete
    // does: a component leaves its assembly, the assembly's folders and its
    // configurations' records, and the selection. 1 when deleted.
    int deleteSelection(uiAssemblyDoc_c* doc);

    int getSelType() const { return m_type; }
    CObject* getObject() const { return m_object; }
    uiBaseView_c* getView() const { return m_view; }
    void setView(uiBaseView_c* v) { m_view = v; }
    // 1 when the item is a component.
    virtual int isSelComp() const { return m_type == uoSelType_component ? 1 : 0; }
    // Sketch items name an entity of a sketch.
    virtual int isSketchItem() const { return m_type == uoSelType_sketchPoint || m_type == uoSelType_sketchSegment; }
    // The sketch entity a sketch item names, or null.
    sgEntHandle* getSketchEntity() const;
    static sgEntHandle* sketchEntityOf(const uoSelectedObj_c* item) { return item ? item->getSketchEntity() : nullptr; }
    // 1 when the item is a connection point (its object a moConnectionPoint_c).
    int isConnectionPoint() const { return m_type == uoSelType_connectionPoint ? 1 : 0; }
    // The component the selected item belongs to in the assembly that holds
    // it, and the occurrence it was picked through (a chain component, or
    // the same component); null when not set.
    moComponent_c* getLocaleComponent() const { return m_locale; }
    moComponent_c* getEditComponent() const { return m_edit ? m_edit : m_locale; }
    void setComponents(moComponent_c* locale, moComponent_c* edit = nullptr) {
        m_locale = locale;
        m_edit = edit;
    }

    // The selection mark the picking page gave the item (0 none).
    int getMark() const { return m_mark; }
    void setMark(int mark) { m_mark = mark; }
    // An edge of a body, and its direction across the model where it was
    // picked (zero when not set).
    int isSelEdge() const { return m_type == uoSelType_edge ? 1 : 0; }
    mgVector_c getNormalDirection() const { return m_normal; }
    void setNormalDirection(const mgVector_c& n) { m_normal = n; }
    // An item that is a manipulator picked in the graphics area (a callout),
    // and that manipulator's own flag: set, it keeps the manipulators of the
    // selection shown when a command ends.
    int isSelManipulator() const { return m_selManipulator; }
    int getSelManipulatorFlag() const { return m_selManipulatorFlag; }
    void setSelManipulator(int is, int flag) {
        m_selManipulator = is ? 1 : 0;
        m_selManipulatorFlag = flag ? 1 : 0;
    }
    // What the item is drawn with instead of the ordinary highlight; the
    // item owns it (null: the ordinary highlight, and the record it had is
    // freed).
    void setSpecialHighLightData(uoSpecialHighLightData_c* data) { m_special.reset(data); }
    uoSpecialHighLightData_c* getSpecialHighLightData() const { return m_special.get(); }
    // The colour of a colour highlight (uoHighLightColorData_c), -1 for any
    // other highlight.
    int getHighlightColour() const;
    // The item as a reference a sketch can take an external entity from
    // (the caller's to free); null when it names nothing a sketch can
    // refer to.
    moRefWrapper_c* makeSketchExtRef() const;

private:
    int m_type;
    CObject* m_object;
    uiBaseView_c* m_view;
    moComponent_c* m_locale = nullptr;  // not owned
    moComponent_c* m_edit = nullptr;    // not owned
    int m_mark = 0;
    mgVector_c m_normal;
    int m_selManipulator = 0;
    int m_selManipulatorFlag = 0;
    std::unique_ptr<uoSpecialHighLightData_c> m_special;
};
