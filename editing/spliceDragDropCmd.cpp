/*
 * Carries out the splice page's drop of a part through the inherited drag and drop: hovering and
 * the data source pass straight to the base class, while the drop is logged, shielded from
 * aborting and reported to the page.
 */
#include "editing/spliceDragDropCmd.h"
#include "geom/mgPoint.h"
#include "log/hostLog.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "win/messageQueue.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(spliceDragDropCmd_c, asmuiDragDropCmd_c)

namespace {
constexpr UINT kMsgSpliceDropped = 0x8122;
}  // namespace

spliceDragDropCmd_c::spliceDragDropCmd_c(uiModelDoc_c* doc, const CString&, uiDvePage_c* page)
    : asmuiDragDropCmd_c(doc), m_page(page) {}

spliceDragDropCmd_c::~spliceDragDropCmd_c() = default;

void spliceDragDropCmd_c::setCompRefName(CString name) {
    m_refName = name;
    setComprefName(name);
}

int spliceDragDropCmd_c::onDragOver(uiBaseView_c* view, unsigned long keys, const CPoint& point) {
    return asmuiDragDropCmd_c::onDragOver(view, keys, point);
}

void spliceDragDropCmd_c::createDataSource(uiModelDoc_c* doc) {
    asmuiDragDropCmd_c::createDataSource(doc);
}

int spliceDragDropCmd_c::onDrop(uiBaseView_c* view, unsigned long keys, const CPoint& point) {
    if (const mgPoint_c* at = view ? view->getCursorHit() : nullptr) {
        char b[96];
        // The longest text fits the buffer: 17 characters of words, three numbers of at most 17
        // each and two spaces make 70, plus the terminator.
        std::snprintf(b, sizeof b, "drag and drop at %.10g %.10g %.10g", at->x(), at->y(), at->z());
        hostLogLine(b);
    }
    // The drop places the part: no abort in the middle of it.
    setIsAbortable(0);
    const int placed = asmuiDragDropCmd_c::onDrop(view, keys, point);
    setIsAbortable(1);
    // Posted whatever the base drop returned, so the message alone does not tell the page that a
    // part was placed.
    if (m_page) PostMessageW(m_page, kMsgSpliceDropped, 0, 0);
    return placed;
}
