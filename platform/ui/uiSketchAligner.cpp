#include "ui/uiSketchAligner.h"
#include "log/hostLog.h"
#include "model/moComponent.h"

void uiSketchAligner_c::setAlignable(const moComponent_c* comp, int on) {
    if (!comp) return;
    if (on) m_alignable.insert(comp);
    else m_alignable.erase(comp);
}

void uiSketchAligner_c::align(int flag, moComponent_c* comp) {
    if (!comp) return;
    // The component keeps its alignment: it is saved with it and reopens
    // aligned, whichever aligner set it.
    comp->setAlignedWithSketch(flag);
    if (flag) {
        m_aligned.insert(comp);
        hostLogLine("component aligned with sketch " + toUtf8(comp->name().str()));
    } else {
        m_aligned.erase(comp);
        hostLogLine("component released from sketch " + toUtf8(comp->name().str()));
    }
}
