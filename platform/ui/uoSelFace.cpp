/*
 * Makes selection items for faces, each holding a share of its face while the base keeps the plain
 * pointer.
 */
#include "ui/uoSelFace.h"
#include "model/moFace.h"
#include "ui/uiModelDoc.h"

IMPLEMENT_DYNAMIC(uoSelFace_c, uoSelectedObj_c)

uoSelFace_c::uoSelFace_c(std::shared_ptr<moFace_c> face, uiBaseView_c* view)
    : uoSelectedObj_c(uoSelType_face, face.get(), view), m_face(std::move(face)) {}

uoSelFace_c::~uoSelFace_c() = default;

uoSelFace_c* uoSelFace_c::createSelFace(uiModelDoc_c* doc, std::shared_ptr<moFace_c> face, int mark) {
    // Checked before the view is looked up; a null document is accepted and gives an item without
    // a view.
    if (!face) return nullptr;
    // A headless document gets no view made for the pick.
    uiBaseView_c* view = doc && doc->hasActiveBrepView() ? doc->activeBrepView() : nullptr;
    auto* item = new uoSelFace_c(std::move(face), view);
    item->setMark(mark);
    return item;
}
