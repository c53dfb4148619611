#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include <vector>

class moComponent_c;

// A model of the host: part, assembly or drawing sheet set. Assemblies hold
// components; each component refers to a model of its own.
class QMLAPI moModel_c : public CObject {
    DECLARE_DYNAMIC(moModel_c)
public:
    enum kind_e { kindPart = 1, kindAssembly = 2, kindDrawing = 3 };
    explicit moModel_c(int kind = kindPart);
    ~moModel_c() override;
    moModel_c(const moModel_c&) = delete;
    moModel_c& operator=(const moModel_c&) = delete;

    int kind() const { return m_kind; }
    const CString& pathName() const { return m_pathName; }
    void setPathName(const CString& p) { m_pathName = p; }
    // Readiness test: the model can be used.
    int isReady() const { return m_ready ? 1 : 0; }
    void setReady(bool r) { m_ready = r; }
    // Lock query: the model is locked against routing changes.
    int isLocked(int) const { return m_locked ? 1 : 0; }
    void setLocked(bool l) { m_locked = l; }

    // The model's components (no class filter), in order.
    const std::vector<moComponent_c*>& getComponents() const { return m_components; }
    // Takes ownership.
    void addComponent(moComponent_c* c);

private:
    int m_kind;
    CString m_pathName;
    bool m_ready = true;
    bool m_locked = false;
    std::vector<moComponent_c*> m_components;
};
