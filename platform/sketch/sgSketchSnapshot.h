#pragma once
#include "qmlexport.h"

#include <cstddef>

class sgSketch;
struct sgSketchStateCopy_s;

// A point in a sketch's history that the sketch can be put back to exactly
// (entities, ids, flags, relations, dimensions). The sketch keeps a journal
// of changes while snapshots are alive, so taking one costs nothing and
// restoring costs what changed since. Restoring to an earlier snapshot
// invalidates the later ones; so does deleting the sketch.
class QMLAPI sgSketchSnapshot_c {
public:
    explicit sgSketchSnapshot_c(sgSketch* sketch);
    // A snapshot that holds a copy of the sketch's records instead of a
    // place in its journal: it stays valid when the sketch is put back to an
    // earlier point, so the state an undo leaves behind can be made again.
    static sgSketchSnapshot_c* holdingCopy(sgSketch* sketch);
    ~sgSketchSnapshot_c();
    sgSketchSnapshot_c(const sgSketchSnapshot_c&) = delete;
    sgSketchSnapshot_c& operator=(const sgSketchSnapshot_c&) = delete;

    int isValid() const { return m_sketch ? 1 : 0; }
    sgSketch* sketch() const { return m_sketch; }
    // Puts the sketch back as it was when the snapshot was taken; the
    // snapshot stays usable. 0 when it is no longer valid.
    int restore();
    // Number of changes recorded since the snapshot (0 when invalid).
    size_t changesSince() const;
    // Journal position the snapshot restores to.
    size_t position() const { return m_position; }
    // The sketch calls this when the snapshot can no longer be restored.
    void detach() { m_sketch = nullptr; }

private:
    sgSketchSnapshot_c(sgSketch* sketch, sgSketchStateCopy_s* copy);
    sgSketch* m_sketch;
    size_t m_position;
    sgSketchStateCopy_s* m_copy = nullptr;  // owned; null for a journal snapshot
};
