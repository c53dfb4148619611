#pragma once
#include "qmlexport.h"

class uoSelectedObj_c;

// The host's kinds of selection request: which selected items a command
// may take.
enum uoSelRequestKind_e {
    // Reference geometry a sketch may take an external entity from (an
    // axis).
    uoSelRequestSketchReference = 5,
};

// A request for selected items of one kind (uoSelRequestKind_e).
class QMLAPI uoSelRequest_c {
public:
    explicit uoSelRequest_c(int kind) : m_kind(kind) {}
    int getKind() const { return m_kind; }
    // 1 when the item is of the kind requested.
    int accepts(const uoSelectedObj_c* item) const;

private:
    int m_kind;
};
