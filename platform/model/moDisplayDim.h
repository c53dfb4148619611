#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "sketch/sgDimension.h"

class moModel_c;
class sgSketch;
struct moRefEntityTag;

// A display dimension: the object the user interface holds for one
// dimension record of a sketch (sgDimension_s), with what the record does
// not carry (name, quadrant, display setting, owner). A reference dimension
// of a model is made outside any sketch (makeRefDimTwoEnt) and can then be
// put into one.
class QMLAPI moDisplayDim_c : public CObject {
    DECLARE_DYNAMIC(moDisplayDim_c)
public:
    // Host dimension types.
    enum dtype_e { dtLength = 1, dtDistance = 2, dtRadius = 4, dtAngle = 5 };

    // The dimension of the record at index in the sketch.
    moDisplayDim_c(sgSketch* sketch, int index, const CString& name);
    // A reference dimension of a model between two entities; in no sketch yet.
    moDisplayDim_c(moModel_c* model, const sgDimension_s& record);
    // A reference dimension leaves its model's detail cabinet.
    ~moDisplayDim_c() override;
    moDisplayDim_c(const moDisplayDim_c&) = delete;
    moDisplayDim_c& operator=(const moDisplayDim_c&) = delete;

    // The sketch the dimension lives in and its record there (null, -1 when
    // in none).
    sgSketch* getSketch() const { return m_sketch; }
    int getIndex() const { return m_index; }
    // The record: the sketch's while in one, else the dimension's own.
    const sgDimension_s* getRecord() const;
    // The model of a reference dimension, null for a sketch dimension.
    moModel_c* getRefModel() const { return m_refModel; }
    int isReference() const { return m_refModel ? 1 : 0; }

    // The name of the dimension's model parameter: kept with the sketch's
    // record while the dimension is in a sketch, so every clone of it and an
    // undo see the same name.
    CString getName() const;
    // The int is the host's and not used.
    void setName(const CString& name, int = 1);
    // Host dimension type, from the record (dtype_e).
    int getDType() const;
    int getQuadrant() const { return m_quadrant; }
    void setQuadrant(int q) { m_quadrant = q; }
    // The parameter (value) of the dimension.
    double getParameter() const;
    // Makes the dimension take the value of a parameter it shares.
    void useSharedParameter(double value);
    // Real-valued display setting (the size of its text); the ints are the
    // host's and not used.
    double getDisplaySetting(int) const { return m_display; }
    void setDisplaySetting(double v, int, int) { m_display = v; }
    int getDispObjID() const { return m_dispId; }
    void setDispObjID(int id) { m_dispId = id; }
    // The host's display state (0 when made; 2: kept by a clean-up of the
    // detail cabinet).
    int getDisplayState() const { return m_displayState; }
    void setDisplayState(int s) { m_displayState = s; }
    CObject* getFeatureOwner() const { return m_owner; }
    void setFeatureOwner(CObject* owner, int) { m_owner = owner; }
    // The sketch dimension a reference dimension stands for in a 3D sketch.
    void set3DSketchDim(const sgDimension_s& d) {
        m_3d = d;
        m_has3d = 1;
    }
    int has3DSketchDim() const { return m_has3d; }

    // Puts the dimension into the sketch as a new record (a reference
    // dimension keeps its model); 1 done.
    int addToSketch(sgSketch* sketch);
    // Takes the dimension's record out of its sketch (deleted there); 1 done.
    int detachFromSketch();

    // ---- the dimension's other faces (one object in the stand-in) ----
    // A new display dimension object of the same record (the caller owns
    // it); the arguments are the host's and not used.
    moDisplayDim_c* clone(int = 0, void* = nullptr, int = 0) const;
    // The sketch dimension (this while in a sketch, else null) and the model
    // dimension (this) of the display dimension.
    moDisplayDim_c* getSketchDimPtr(int = 0) { return m_sketch ? this : nullptr; }
    moDisplayDim_c* getModelDimPtr(int = 0) { return this; }
    // A live record in a sketch.
    int isValid() const;
    // 1 released (the dimension is driven by the geometry), 0 driving.
    int setDriveState(int state);
    int isDriving() const;
    // The record deleted from its sketch; 1 done.
    int doDelete();
    // The dimension's value (the ints are the host's and not used): a
    // sketch dimension's record takes it. 1 done.
    int setValue(double value, int, int);
    // The dimension shown again as its record now is (the int is the
    // host's); logged as "dimension shown again <name>". 1 done.
    int updateDisplay(int);
    // The display suppression of the dimension (3: hidden, value kept).
    int setSupress(int state);
    int getSupress() const;

private:
    int m_displayState = 0;
    sgSketch* m_sketch = nullptr;
    int m_index = -1;
    moModel_c* m_refModel = nullptr;
    sgDimension_s m_own;  // the record while in no sketch
    CString m_name;
    int m_quadrant = 0;
    double m_display = 1.0;
    int m_dispId = 0;
    CObject* m_owner = nullptr;
    sgDimension_s m_3d;
    int m_has3d = 0;
};

// The host's maker of a reference dimension of a model between two tagged
// entities, placed from the plain display dimension it replaces: answers 1
// and the new dimension (owned by the caller) when both tags name live
// entities of one sketch. Logged as "reference dimension made <d-type>
// pass <n>", n the pass-through int.
QMLAPI int makeRefDimTwoEnt(moModel_c* model, const moRefEntityTag& first, const moRefEntityTag& second,
                            const mgPoint_c& textPoint, const moDisplayDim_c* plain, int passThrough,
                            moDisplayDim_c** out);
