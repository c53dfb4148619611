#include "ui/uoSelRequest.h"
#include "ui/uoSelectedObj.h"

int uoSelRequest_c::accepts(const uoSelectedObj_c* item) const {
    if (!item) return 0;
    // Reference geometry by its selection type; whether a sketch can take
    // it is the item's own answer (uoSelectedObj_c::makeSketchExtRef).
    if (m_kind == uoSelRequestSketchReference)
        return item->getSelType() == uoSelType_datumAxis || item->getSelType() == uoSelType_datumPlane ? 1 : 0;
    return 0;
}
