#pragma once
#include "model/moChainComponent.h"

class moModel_c;

// A chain component seen from the context of another model (a component
// that lies outside the assembly being edited, seen from that assembly).
class QMLAPI moContextChainComponent_c : public moChainComponent_c {
    DECLARE_DYNAMIC(moContextChainComponent_c)
public:
    // The int is the host's and not used.
    moContextChainComponent_c(const moChainComponent_c* chain, moModel_c* context, int);
    moContextChainComponent_c(const std::vector<moComponent_c*>& links, moModel_c* context);

    moModel_c* getContextModel() const { return m_context; }
    int isPositionedInContext() const override { return 1; }
    moChainComponent_c* copy() const override { return new moContextChainComponent_c(links(), m_context); }

private:
    moModel_c* m_context;
};
