#include "editing/spliceDragDropCmd.h"
#include "ui/uiDvePage.h"
#include "win/messageQueue.h"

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

int spliceDragDropCmd_c::onDragOver(uiBaseView_c* view, unsigned keys, const mgPoint_c& point) {
    return asmuiDragDropCmd_c::onDragOver(view, keys, point);
}

CObject* spliceDragDropCmd_c::createDataSource() {
    return asmuiDragDropCmd_c::createDataSource();
}

void spliceDragDropCmd_c::onDrop(uiBaseView_c* view, unsigned keys, const mgPoint_c& point) {
    // The drop places the part: no abort in the middle of it.
    setIsAbortable(0);
    asmuiDragDropCmd_c::onDrop(view, keys, point);
    setIsAbortable(1);
    if (m_page) PostMessageW(m_page, kMsgSpliceDropped, 0, 0);
}
