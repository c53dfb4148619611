#pragma once
#include "qmlexport.h"

#include <set>

class moComponent_c;

// The host's alignment of components with a route sketch: it names the
// (at most) two components involved (0 and 1), tells which of them can be
// aligned, and aligns (1) or releases (0) a component. It stands for the
// host's alignment source, aligner and model of the align-with-sketch
// dialog. Logged as "component aligned with sketch <name>" and "component
// released from sketch <name>".
class QMLAPI uiSketchAligner_c {
public:
    uiSketchAligner_c(moComponent_c* first, moComponent_c* second) : m_comps{first, second} {}
    // Component i (0 or 1), or null.
    moComponent_c* getComponent(int i) const { return i == 0 || i == 1 ? m_comps[i] : nullptr; }
    // The mode test: the components are fittings of a route (1) rather than
    // fixed references (0); fittings unless a test says otherwise.
    int isFittingMode() const { return m_fittingMode; }
    void setFittingMode(int on) { m_fittingMode = on ? 1 : 0; }
    // The per-component test: it can be aligned with the sketch.
    int isAlignable(const moComponent_c* comp) const { return comp && m_alignable.count(comp) ? 1 : 0; }
    void setAlignable(const moComponent_c* comp, int on);
    // Aligns (flag 1) or releases (0) the component.
    void align(int flag, moComponent_c* comp);
    int isAligned(const moComponent_c* comp) const { return comp && m_aligned.count(comp) ? 1 : 0; }

private:
    moComponent_c* m_comps[2];
    int m_fittingMode = 1;
    std::set<const moComponent_c*> m_alignable;
    std::set<const moComponent_c*> m_aligned;
};
