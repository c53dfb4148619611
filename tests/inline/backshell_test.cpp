// A connector's backshell, a library part without connection points, taken
// by the route as a fitting mated to it when the user aligns it.
#include "inline/inlineFixture.h"
#include "pagedata/routePageIds.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

class backshellTest : public inlineFixture {
protected:
    // The library part inserted into the edited harness route, as a drop
    // from the library does it.
    moReference_c* insert(const char* name, const std::string& file) {
        std::unique_ptr<moModel_c> part = partModel(libraryPart("connectors/" + file, "electrical"));
        moReference_c* ref = nullptr;
        EXPECT_EQ(top->getSelectionMan()->insertComponent(part.get(), nullptr, 0, CString(fromUtf8(name)), 0, &ref, 0,
                                                          0, 0, 0, 0, 0),
                  0);
        return ref;
    }
    int pages(int templateId) {
        const std::string id = std::to_string(templateId);
        return logCount("page opened " + id) + logCount("page not opened " + id);
    }
};

TEST_F(backshellTest, AnAlignedBackshellBecomesOneMatedFittingOfTheRoute) {
    openPlant({}, 0.02, 0.01, moRouteElectrical);
    top->setActiveRoute(doc.get());
    moReference_c* plug = insert("J1", "D-sub DE-9 plug.qmlprt");
    moReference_c* shell = insert("BS1", "D-sub backshell shell size E.qmlprt");
    ASSERT_TRUE(plug && shell);
    ASSERT_TRUE(shell->getModel(0)->getConnectionPoints().empty());
    uoSelectedObj_c onPlug(uoSelType_component, plug), onShell(uoSelType_component, shell);
    onPlug.setComponents(plug);
    onShell.setComponents(shell);

    // The plug has a connection point: its page opens, the route gains no
    // fitting.
    doc->editBackshellAlignment(&onPlug);
    EXPECT_EQ(pages(kPageCpoints), 1);
    EXPECT_EQ(fittingCount(), 0);

    doc->editBackshellAlignment(&onShell);
    ASSERT_EQ(fittingCount(), 1);
    ASSERT_TRUE(fitting()->IsKindOf(RUNTIME_CLASS(moFabRouteMatedInlineFittingRef)));
    auto* mated = static_cast<moFabRouteMatedInlineFittingRef*>(fitting());
    EXPECT_EQ(mated->getComponent(), shell);
    EXPECT_EQ(mated->getTargetComponent(), routeComp);
    EXPECT_EQ(pages(52600), 1);

    // Aligned again, it is the route's fitting already: its alignment page
    // opens and the route gains no second one.
    doc->editBackshellAlignment(&onShell);
    EXPECT_EQ(fittingCount(), 1);
    EXPECT_EQ(fitting(), mated);
    EXPECT_EQ(pages(52600), 2);
    EXPECT_EQ(pages(kPageCpoints), 1);
}
