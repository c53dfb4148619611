/*
 * Keeps one automation document per model document and numbers the references handed out through
 * it.
 */
#include "ui/auDocument.h"
#include "log/hostLog.h"
#include "model/perOwner.h"

#include <string>

namespace {
using documents = perOwner_c<uiModelDoc_c, auDocument_c>;
}  // namespace

auDocument_c* auDocument_c::of(const uiModelDoc_c* doc) {
    return documents::of(doc, [] { return new auDocument_c(); });
}

void auDocument_c::forget(const uiModelDoc_c* doc) {
    documents::forget(doc);
}

int auDocument_c::addPersistRef(const CString& entity) {
    m_refs.push_back(entity);
    // The id is the position counted from 1; after deleteAuPersistRefs the numbering starts at 1
    // again.
    return static_cast<int>(m_refs.size());
}

void auDocument_c::deleteAuPersistRefs() {
    hostLogLine("automation references deleted " + std::to_string(m_refs.size()));
    m_refs.clear();
}
