#pragma once
#include "afx/suObList.h"
#include "model/moComponent.h"
#include "model/moModel.h"

class moReference_c;

class QMLAPI moAssembly_c : public moModel_c {
    DECLARE_DYNAMIC(moAssembly_c)
public:
    moAssembly_c() : moModel_c(kindAssembly) {}

    // The components of the assembly with the reference name (no case,
    // searched down the assembly), appended to the list; 1 when there is one.
    static int moGetCompByRefName(const moAssembly_c* assembly, const CString& name, suObList* out) {
        moComponent_c* c = assembly ? assembly->findComponentByName(name) : nullptr;
        if (!c) return 0;
        if (out) out->AddTail(c);
        return 1;
    }
    // The newest reference of the assembly (its own components, newest
    // last) to the model or to the model's file; null when none.
    static moReference_c* getLastRef(const moModel_c* assembly, const moModel_c* model);

    // Brings the assembly and every model above it, up to the top, up to
    // date: each is marked for update and its configurations rebuilt. The
    // engine and feature are the host's. Answers the number of models
    // updated.
    int forceUpdateTopAssem(void* engine, void* feature);

    // The feature tree rolled back above the assembly's mates: nothing can
    // be inserted then. The stand-in has no rollback bar; a test or script
    // sets the state.
    int isRolledbackBeforeFirstMateGroup() const { return m_rolledBackBeforeMates ? 1 : 0; }
    void setRolledbackBeforeFirstMateGroup(int on) { m_rolledBackBeforeMates = on != 0; }

    // The host's routing flag of an assembly: the assembly moves as one
    // routing unit, so a drag of it takes no fitting customisation. Not the
    // same as holding a route (a route sub-assembly's fittings are dragged
    // one by one).
    int getRoutingFlag() const { return m_routingFlag ? 1 : 0; }
    void setRoutingFlag(int on) { m_routingFlag = on != 0; }

private:
    bool m_rolledBackBeforeMates = false;
    bool m_routingFlag = false;
};
