#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "model/moFeature.h"
#include "routing/moBranchPointRef.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A junction of the route's property map: a sketch point where segments
// branch, possibly holding a splice.
class QMLAPI moJunction_c : public CObject {
    DECLARE_DYNAMIC(moJunction_c)
public:
    moJunction_c(int pointIndex, const CString& name) : m_point(pointIndex), m_name(name) {}
    // Copies (the undo snapshot of a route's junctions) get members of their own.
    moJunction_c(const moJunction_c& o) : CObject(o) { *this = o; }
    moJunction_c& operator=(const moJunction_c& o) {
        if (this == &o) return *this;
        m_type = o.m_type;
        m_members.clear();
        for (const auto& m : o.m_members) m_members.push_back(std::make_unique<moBranchPointRef_w>(*m));
        m_point = o.m_point;
        m_name = o.m_name;
        m_splice = o.m_splice;
        m_attached = o.m_attached;
        m_jpName = o.m_jpName;
        m_spliceComp = o.m_spliceComp;
        m_stubLine = o.m_stubLine;
        m_addToBom = o.m_addToBom;
        m_addToConnTable = o.m_addToConnTable;
        m_pointFeature = o.m_pointFeature;
        m_spliceWithoutComp = o.m_spliceWithoutComp;
        m_spliceAttribs = o.m_spliceAttribs;
        return *this;
    }

    // Whether `copy` holds what a copy of the junction made now would hold
    // (an undo step keeps an earlier copy of a junction left alone).
    bool isCopyNow(const moJunction_c& copy) const {
        if (m_members.size() != copy.m_members.size()) return false;
        for (size_t i = 0; i < m_members.size(); ++i)
            if (!(*m_members[i] == *copy.m_members[i])) return false;
        return m_type == copy.m_type && m_point == copy.m_point && m_name == copy.m_name && m_splice == copy.m_splice &&
               m_attached == copy.m_attached && m_jpName == copy.m_jpName && m_spliceComp == copy.m_spliceComp &&
               m_stubLine == copy.m_stubLine && m_addToBom == copy.m_addToBom &&
               m_addToConnTable == copy.m_addToConnTable && m_pointFeature.getName() == copy.m_pointFeature.getName() &&
               m_pointFeature.getFiledConcept() == copy.m_pointFeature.getFiledConcept() &&
               m_spliceWithoutComp == copy.m_spliceWithoutComp && m_spliceAttribs == copy.m_spliceAttribs;
    }

    int pointIndex() const { return m_point; }
    const CString& name() const { return m_name; }
    void setName(const CString& n) { m_name = n; }
    bool isSplicePoint() const { return m_splice; }
    void setSplicePoint(bool s) { m_splice = s; }
    // Positions of the items attached at the junction, in order.
    const std::vector<mgPoint_c>& attachedPoints() const { return m_attached; }
    void addAttachedPoint(const mgPoint_c& p) { m_attached.push_back(p); }
    // The junction's kind: 1 a junction that holds components (whose
    // branch points join it), 0 a plain branch.
    int getType() const { return m_type; }
    void setType(int t) { m_type = t; }
    // The members that join the junction, each through its branch point.
    const std::vector<std::unique_ptr<moBranchPointRef_w>>& getComponentList() const { return m_members; }
    void addMember(const sgPointHandle& branchPoint) {
        m_members.push_back(std::make_unique<moBranchPointRef_w>(branchPoint));
    }

    // The name the junction shows in the harness (a splice's reference).
    const CString& getJPName() const { return m_jpName; }
    void setJPName(const CString& n) { m_jpName = n; }
    // The splice component (by reference name; the component is not kept)
    // and the index of the stub line it sits on (-1 none). Makes the
    // junction a splice point.
    void setSpliceComp(const CString& component, int stubLine) {
        m_spliceComp = component;
        m_stubLine = stubLine;
        m_splice = true;
    }
    const CString& getSpliceCompName() const { return m_spliceComp; }
    int getSpliceStubLine() const { return m_stubLine; }
    int getaddToBomFlag() const { return m_addToBom; }
    void setaddToBomFlag(int f) { m_addToBom = f; }
    int getaddToconnectorTableFlag() const { return m_addToConnTable; }
    void setaddToconnectorTableFlag(int f) { m_addToConnTable = f; }
    // The junction point's feature in the route's feature tree, named as
    // the junction and filed under the route (set by the property map).
    moFeature_c* getPointFeature() {
        m_pointFeature.setName(m_name);
        return &m_pointFeature;
    }
    // A splice made of the wires alone, with no splice part.
    int isSpliceWithoutComp() const { return m_spliceWithoutComp; }
    void setIsSpliceWithoutComp(int f) { m_spliceWithoutComp = f ? 1 : 0; }
    // A member that joins the junction through the entity at the branch point.
    void addMember(const sgPointHandle& branchPoint, const sgEntHandle& entity) {
        m_members.push_back(std::make_unique<moBranchPointRef_w>(branchPoint, entity));
    }
    // A member's point feature put on another reference (the host's
    // moSketchPntFeat_c::setPointRef); nothing for an index out of range.
    void setMemberRef(size_t i, std::unique_ptr<moBranchPointRef_w> ref) {
        if (i < m_members.size() && ref) m_members[i] = std::move(ref);
    }
    // Further attributes of a splice, name to value (replaced as a whole).
    const std::map<std::wstring, std::wstring>& getAdditionalSpliceAttribs() const { return m_spliceAttribs; }
    void setAdditionalSpliceAttribs(const std::map<std::wstring, std::wstring>& attribs) { m_spliceAttribs = attribs; }

private:
    int m_type = 0;
    std::vector<std::unique_ptr<moBranchPointRef_w>> m_members;
    int m_point;
    CString m_name;
    bool m_splice = false;
    std::vector<mgPoint_c> m_attached;
    CString m_jpName;
    CString m_spliceComp;
    int m_stubLine = -1;
    int m_addToBom = 1;
    int m_addToConnTable = 1;
    moFeature_c m_pointFeature;
    int m_spliceWithoutComp = 0;
    std::map<std::wstring, std::wstring> m_spliceAttribs;
};
