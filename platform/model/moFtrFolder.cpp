/*
 * Keeps a folder's contents as two separate lists: components by pointer, features by name. Filing
 * appends at the end, sets the end tag and logs, while something already inside is left where it
 * is, without a log line.
 */
#include "model/moFtrFolder.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moFeature.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(moFtrFolder_c, CObject)

void moFtrFolder_c::moveToEndTag(moComponent_c* comp) {
    if (!comp || std::find(m_components.begin(), m_components.end(), comp) != m_components.end()) return;
    m_components.push_back(comp);
    m_endTag = 1;
    hostLogLine("component " + toUtf8(comp->name().str()) + " filed in folder " + toUtf8(m_name.str()));
}

void moFtrFolder_c::removeComponent(const moComponent_c* comp) {
    // Compares pointers only and never reads the component, which the folder does not own.
    m_components.erase(std::remove(m_components.begin(), m_components.end(), comp), m_components.end());
}

void moFtrFolder_c::moveFeatureToEndTag(const moFeature_c* feature) {
    if (!feature || feature->getName().IsEmpty()) return;
    // Names match without regard to case, so "Point1" and "POINT1" are one feature here, as in
    // removeFeature.
    for (const CString& n : m_features)
        if (n.CompareNoCase(feature->getName()) == 0) return;
    m_features.push_back(feature->getName());
    m_endTag = 1;
    hostLogLine("feature " + toUtf8(feature->getName().str()) + " filed in folder " + toUtf8(m_name.str()));
}

void moFtrFolder_c::removeFeature(const CString& name) {
    m_features.erase(std::remove_if(m_features.begin(), m_features.end(),
                                    [&](const CString& n) { return n.CompareNoCase(name) == 0; }),
                     m_features.end());
}
