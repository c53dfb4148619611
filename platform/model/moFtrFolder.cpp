#include "model/moFtrFolder.h"
#include "log/hostLog.h"
#include "model/moComponent.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(moFtrFolder_c, CObject)

void moFtrFolder_c::moveToEndTag(moComponent_c* comp) {
    if (!comp || std::find(m_components.begin(), m_components.end(), comp) != m_components.end()) return;
    m_components.push_back(comp);
    m_endTag = 1;
    hostLogLine("component " + toUtf8(comp->name().str()) + " filed in folder " + toUtf8(m_name.str()));
}

void moFtrFolder_c::removeComponent(const moComponent_c* comp) {
    m_components.erase(std::remove(m_components.begin(), m_components.end(), comp), m_components.end());
}
