#include "app/hostVerbUndo.h"
#include "log/utf8.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSketch.h"

#include <sstream>

namespace {
struct verbStep_s {
    const char* verb;
    const char* step;
};
// Each verb the routing library runs without recording it, and the name of
// the host's step for it.
constexpr verbStep_s kVerbSteps[] = {
    {"covering-data", "Covering"},
    {"covering-part", "Covering Part"},
};
}  // namespace

std::string hostVerbUndo_c::stepNameOf(const std::string& line) {
    std::istringstream in(line);
    std::string verb, op;
    in >> verb;
    if (verb == "route-op") {
        in >> op;
        verb += " " + op;
    }
    for (const verbStep_s& v : kVerbSteps)
        if (verb == v.verb) return v.step;
    return std::string();
}

hostVerbUndo_c::hostVerbUndo_c(const hostScriptStep_s& s) {
    if (s.undoName.empty()) return;
    m_top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uoSketch* edited = m_top ? m_top->getSketchInProgress() : nullptr;
    if (!edited || !edited->getSketch()) return;
    m_step = new skUndoObject(m_top, edited->getSketch(), CString(fromUtf8(s.undoName)), 0, nullptr, 0);
    m_depth = m_top->getUndoStack()->size();
}

hostVerbUndo_c::~hostVerbUndo_c() {
    delete m_step;
}

void hostVerbUndo_c::finish(int ok) {
    skUndoObject* step = m_step;
    m_step = nullptr;
    // The verb may have closed the document or pushed its own step.
    if (!step || !ok || uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0) != m_top ||
        m_top->getUndoStack()->size() != m_depth) {
        delete step;
        return;
    }
    m_top->getUndoStack()->push(step);
}
