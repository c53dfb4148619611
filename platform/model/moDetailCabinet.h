#pragma once
#include "qmlexport.h"

#include <vector>

class moDisplayDim_c;
class moModel_c;

// The detail cabinet of a model: the reference dimensions the model shows
// outside any sketch. A reference dimension is filed when it is made and
// leaves when it is put into a sketch or freed. The cabinet holds the
// dimensions, it does not own them.
class QMLAPI moDetailCabinet_c {
public:
    // The model's cabinet, null when the model has none yet (nothing was
    // ever filed in it).
    static moDetailCabinet_c* existingOf(const moModel_c* model);
    static void forget(const moModel_c* model);

    void addRefDim(moDisplayDim_c* dim);
    // Takes the dimension out; 0 when it was not filed here.
    int removeRefDim(moDisplayDim_c* dim);
    const std::vector<moDisplayDim_c*>& getRefDims() const { return m_refDims; }

private:
    std::vector<moDisplayDim_c*> m_refDims;
};
