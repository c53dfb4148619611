#include "editing/routingXmlRulesDisplaycmd.h"
#include "model/moComponent.h"
#include "ui/CMainFrame.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

IMPLEMENT_DYNAMIC(routingXmlRulesDisplaycmd, xmlRulesDisplayCmd_c)

void routingXmlRulesDisplaycmd::iDone() {
    moComponent_c* dropped = getDroppedReference();
    if (m_followUp < 0 || !dropped || !getDocument()) return;
    uiSelectionMan_c* sel = getDocument()->getSelectionMan();
    sel->clear(1, 1, 1, 0, 0, 1);
    auto* item = new uoSelectedObj_c(uoSelType_component, dropped, getDocument()->activeBrepView());
    item->setComponents(dropped, dropped);
    sel->submit(item, 1, 1);
    postCommandToMainWindow(static_cast<unsigned>(m_followUp));
}
