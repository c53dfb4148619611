/*
 * Counts runs and keeps the latest flags per document, in a map keyed by the document's address,
 * which is never dereferenced.
 */
#include "ui/uiFeatureEditRecord.h"

#include <map>

namespace {
struct record_s {
    int runs = 0;
    unsigned flags = 0;
};
std::map<const uiModelDoc_c*, record_s>& records() {
    static std::map<const uiModelDoc_c*, record_s> r;
    return r;
}
}  // namespace

void uiFeatureEditRecord_c::record(const uiModelDoc_c* doc, unsigned flags) {
    // A document's first call creates a zeroed entry, so runs goes from 0 to 1.
    record_s& r = records()[doc];
    ++r.runs;
    r.flags = flags;
}

int uiFeatureEditRecord_c::postProcesses(const uiModelDoc_c* doc) {
    auto it = records().find(doc);
    // Unlike operator[], find adds no entry for an unknown document.
    return it == records().end() ? 0 : it->second.runs;
}

unsigned uiFeatureEditRecord_c::lastFlags(const uiModelDoc_c* doc) {
    auto it = records().find(doc);
    return it == records().end() ? 0u : it->second.flags;
}

void uiFeatureEditRecord_c::forget(const uiModelDoc_c* doc) {
    records().erase(doc);
}
