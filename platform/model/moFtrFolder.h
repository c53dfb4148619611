#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

#include <vector>

class moComponent_c;
class moFeature_c;

// A folder of a model's feature tree. Features and components up to its end
// tag lie inside it.
class QMLAPI moFtrFolder_c : public CObject {
    DECLARE_DYNAMIC(moFtrFolder_c)
public:
    explicit moFtrFolder_c(const CString& name) : m_name(name) {}

    const CString& getName() const { return m_name; }
    void setName(const CString& n) { m_name = n; }
    // A folder without end tag is empty.
    int hasEndTag() const { return m_endTag; }
    void setEndTag(int v) { m_endTag = v; }
    // The components inside the folder, in tree order (not owned).
    const std::vector<moComponent_c*>& getIncludedComponents() const { return m_components; }
    // Moves the component to the folder's end tag: it is then inside the
    // folder. Logged as "component <name> filed in folder <folder>".
    void moveToEndTag(moComponent_c* comp);
    // Takes the component out of the folder (a component that goes away).
    virtual void removeComponent(const moComponent_c* comp);
    // The features inside the folder by name, in tree order.
    const std::vector<CString>& getIncludedFeatures() const { return m_features; }
    // Moves the feature to the folder's end tag (once). Logged as
    // "feature <name> filed in folder <folder>".
    void moveFeatureToEndTag(const moFeature_c* feature);
    // Takes the feature of that name out of the folder (no case).
    void removeFeature(const CString& name);
    // The features inside the folder as they were (an undo puts them back
    // without filing them anew).
    void setIncludedFeatures(const std::vector<CString>& names) { m_features = names; }
    // Where the folder itself sits in its model's feature tree: before the
    // component at that place among the model's components (their count:
    // after the last, where the mates begin). -1 for a folder never placed
    // (a file of an older host), which the tree lists first.
    int getTreePosition() const { return m_treePosition; }
    void setTreePosition(int position) { m_treePosition = position < 0 ? -1 : position; }

private:
    CString m_name;
    int m_endTag = 1;
    std::vector<moComponent_c*> m_components;
    std::vector<CString> m_features;
    int m_treePosition = -1;
};
