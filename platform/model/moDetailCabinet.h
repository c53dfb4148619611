#pragma once
#include "qmlexport.h"

#include <memory>
#include <vector>

class moAnnotationView_c;
class moAnnotationViewFeat_c;
class moDisplayDim_c;
class moModel_c;

// The detail cabinet of a model: the reference dimensions the model shows
// outside any sketch. A reference dimension is filed when it is made and
// leaves when it is put into a sketch or freed. A filed dimension with a
// feature owner belongs to that owner; one without belongs to no one until
// a command takes it (moves it into a sketch) or the cabinet's clean-up
// frees it.
class QMLAPI moDetailCabinet_c {
public:
    moDetailCabinet_c();
    ~moDetailCabinet_c();
    moDetailCabinet_c(const moDetailCabinet_c&) = delete;
    moDetailCabinet_c& operator=(const moDetailCabinet_c&) = delete;

    // The model's cabinet, null when the model has none yet (nothing was
    // ever filed in it).
    static moDetailCabinet_c* existingOf(const moModel_c* model);
    static void forget(const moModel_c* model);

    void addRefDim(moDisplayDim_c* dim);
    // Takes the dimension out; 0 when it was not filed here.
    int removeRefDim(moDisplayDim_c* dim);
    const std::vector<moDisplayDim_c*>& getRefDims() const { return m_refDims; }
    // Frees every filed dimension that has no owner (logged "detail cabinet
    // cleaned N"); the others stay, shown with display state 2. When any was
    // freed the list is emptied: the owners keep theirs. Answers how many
    // were freed.
    int deleteOwnerless();

    // The features of the model's annotation views, one per view, the
    // cabinet's own (logged "annotation view feature added NAME").
    moAnnotationViewFeat_c* addAnnotationViewFeature(const moAnnotationView_c& view);
    const std::vector<std::unique_ptr<moAnnotationViewFeat_c>>& getAnnotationViewFeatures() const { return m_views; }

private:
    std::vector<moDisplayDim_c*> m_refDims;
    std::vector<std::unique_ptr<moAnnotationViewFeat_c>> m_views;
};
