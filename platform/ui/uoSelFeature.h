#pragma once
#include "afx/CObject.h"
#include "ui/uoSelectedObj.h"

#include <utility>
#include <vector>

class mgPoint_c;
class moComponent_c;
class moRefWrapper_c;
class sgSketch;
class uiModelDoc_c;
class uoSelModelFeature_c;

// Selectable features: the host makes a model object selectable as the
// selection class registered for its model class.
class QMLAPI uoSelFeature_c : public CObject {
    DECLARE_DYNAMIC(uoSelFeature_c)
public:
    static void registerClass(CRuntimeClass* selClass, CRuntimeClass* modelClass);
    // Selection class for a model object's class, or null.
    static CRuntimeClass* selectionClassFor(const CObject* modelObject);
    static void clearRegistrations();
    static const std::vector<std::pair<CRuntimeClass*, CRuntimeClass*>>& registrations();

    // A feature of the document's model (a reference plane or axis) picked
    // as the host's tree picks it: a new selected item the caller owns,
    // picked through the component (may be null) and in the document's
    // active view when it has one. Null without a document or feature. The
    // ints, the point and the sketch are the host's and not used here.
    static uoSelModelFeature_c* createModelSelFeature(uiModelDoc_c* doc, moComponent_c* comp, CObject* feature, int,
                                                      const mgPoint_c* point, int, sgSketch* sketch, int);
};

// A model feature in the selection: a plane (uoSelType_datumPlane), an axis
// (uoSelType_datumAxis) or another feature (uoSelType_none).
class QMLAPI uoSelModelFeature_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelModelFeature_c)
public:
    uoSelModelFeature_c(int selType, CObject* feature, uiBaseView_c* view) : uoSelectedObj_c(selType, feature, view) {}
    // The reference to the selected plane or axis as a mate or a flattener
    // takes it: a new wrapper the caller frees, naming the feature of the
    // document's own model (no component); null for other features.
    moRefWrapper_c* createRefWrapper() const;
};
