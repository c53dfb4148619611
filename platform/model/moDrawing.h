#pragma once
#include "model/moModel.h"

// The model of a drawing. It holds the flattened-route annotations of the
// sheets, whose show/hide state the drawing answers for the routing menus.
class QMLAPI moDrawing_c : public moModel_c {
    DECLARE_DYNAMIC(moDrawing_c)
public:
    class annotations_c {
    public:
        // 0 nothing to show or hide, 1 items hidden, 3 items shown.
        int getShowHideState() const { return m_state; }
        void setShowHideState(int s) { m_state = s; }

    private:
        int m_state = 0;
    };
    moDrawing_c() : moModel_c(kindDrawing) {}
    annotations_c* getFlattenAnnotations() { return &m_annotations; }

private:
    annotations_c m_annotations;
};
