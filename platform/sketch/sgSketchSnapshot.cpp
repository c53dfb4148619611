/*
 * Enters each snapshot in one of two lists of its sketch: a journal snapshot marks the journal's
 * present end, a held copy carries records and needs no position. Restoring and counting changes
 * branch on m_copy accordingly.
 */
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sgSketchImpl.h"

#include <algorithm>

sgSketchSnapshot_c::sgSketchSnapshot_c(sgSketch* sketch) : m_sketch(sketch), m_position(0) {
    if (!m_sketch) return;
    m_position = m_sketch->impl().journalEnd();
    m_sketch->impl().snapshots.push_back(this);
    // Slots journalled before this point must be recorded anew on their next change, or rolling
    // back here would miss it.
    m_sketch->impl().newEpoch();
}

sgSketchSnapshot_c::sgSketchSnapshot_c(sgSketch* sketch, sgSketchStateCopy_s* copy)
    : m_sketch(sketch), m_position(0), m_copy(copy) {
    if (m_sketch) m_sketch->impl().copies.push_back(this);
}

sgSketchSnapshot_c* sgSketchSnapshot_c::holdingCopy(sgSketch* sketch) {
    return new sgSketchSnapshot_c(sketch, sketch ? sketch->impl().copyState() : nullptr);
}

sgSketchSnapshot_c::~sgSketchSnapshot_c() {
    delete m_copy;
    if (!m_sketch) return;
    if (m_copy) {
        auto& c = m_sketch->impl().copies;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
        return;
    }
    auto& s = m_sketch->impl().snapshots;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    m_sketch->impl().trimJournal();
}

int sgSketchSnapshot_c::restore() {
    if (!m_sketch) return 0;
    if (m_copy) {
        m_sketch->impl().applyState(*m_copy);
        return 1;
    }
    m_sketch->impl().rollBack(m_position);
    return 1;
}

size_t sgSketchSnapshot_c::changesSince() const {
    // Counts journal entries, not edits: a slot whose old record is already journalled in this
    // stretch adds none.
    return m_sketch && !m_copy ? m_sketch->impl().journalEnd() - m_position : 0;
}
