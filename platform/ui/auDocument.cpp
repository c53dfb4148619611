#include "ui/auDocument.h"
#include "log/hostLog.h"

#include <map>
#include <memory>
#include <string>

namespace {
std::map<const uiModelDoc_c*, std::unique_ptr<auDocument_c>>& documents() {
    static std::map<const uiModelDoc_c*, std::unique_ptr<auDocument_c>> m;
    return m;
}
}  // namespace

auDocument_c* auDocument_c::of(const uiModelDoc_c* doc) {
    if (!doc) return nullptr;
    auto& slot = documents()[doc];
    if (!slot) slot = std::make_unique<auDocument_c>();
    return slot.get();
}

void auDocument_c::forget(const uiModelDoc_c* doc) {
    documents().erase(doc);
}

int auDocument_c::addPersistRef(const CString& entity) {
    m_refs.push_back(entity);
    return static_cast<int>(m_refs.size());
}

void auDocument_c::deleteAuPersistRefs() {
    hostLogLine("automation references deleted " + std::to_string(m_refs.size()));
    m_refs.clear();
}
