#include "commandmap/commandMapFixture.h"
#include "routing/moRouteType.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <vector>

namespace {

class endView : public commandMapFixture {
protected:
    // The plant with a route and the sub-assembly area2, both open; the
    // plant active. The page's document is noted in pageDocs.
    void SetUp() override {
        commandMapFixture::SetUp();
        writeRouteAssembly(L"C:\\plant\\routes\\Pipe_1.qmlasm", moRoutePiping);
        writeAssembly(L"C:\\plant\\area2.qmlasm", {});
        writeAssembly(L"C:\\plant\\plant.qmlasm",
                      {{"Pipe_1-plant", "routes\\Pipe_1.qmlasm"}, {"area2-plant", "area2.qmlasm"}});
        ASSERT_EQ(startAddin(), 20000000);
        area = open(L"C:\\plant\\area2.qmlasm");
        plant = open(L"C:\\plant\\plant.qmlasm");
        ASSERT_TRUE(area && plant);
        am_GetApp()->activateDocument(plant);
        pageRegistry_c::get().registerPage(9829, [this](const pageRequest_s& r) { pageDocs.push_back(r.doc); });
    }
    uiModelDoc_c* area = nullptr;
    uiModelDoc_c* plant = nullptr;
    std::vector<uiBaseDoc_c*> pageDocs;
};

// With nothing selected while a sub-assembly is edited in the plant's
// context, the end view is made from the sub-assembly's own document: the
// edited component is selected there, opened in position from there, and
// the page works on that document. Without such a document nothing opens.
TEST_F(endView, AnEditedComponentIsOpenedFromTheEditDocument) {
    moComponent_c* edited = component(plant, "area2");
    ASSERT_NE(edited, nullptr);
    plant->setEditTarget(edited);
    plant->m_editDocument = area;
    area->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_component, nullptr), 1, 0);
    log().clear();
    post(31818);
    EXPECT_EQ(pageDocs, std::vector<uiBaseDoc_c*>{area});
    const std::vector<uoSelectedObj_c*> picked = area->getSelectionMan()->getSelectedObjects(-1);
    ASSERT_EQ(picked.size(), 1u) << "the edit document's selection is replaced";
    EXPECT_EQ(picked.front()->getSelType(), uoSelType_component);
    EXPECT_EQ(picked.front()->getEditComponent(), edited);
    EXPECT_EQ(plant->getSelectionMan()->getSelectionCount(), 0);
    EXPECT_TRUE(logged("opened in position area2-plant")) << log().text();

    plant->m_editDocument = nullptr;
    log().clear();
    post(31818);
    EXPECT_EQ(pageDocs.size(), 1u);
    EXPECT_FALSE(logged("opened in position"));
}

// What the user selected is opened in position from the active document,
// whatever is edited; a route sub-assembly being edited is not opened from
// another document either.
TEST_F(endView, TheSelectionOrARouteIsOpenedFromTheActiveDocument) {
    plant->m_editDocument = area;
    for (const char* edited : {"area2", "Pipe_1"}) {
        SCOPED_TRACE(edited);
        plant->setEditTarget(component(plant, edited));
        pageDocs.clear();
        log().clear();
        if (std::string(edited) == "area2") {
            auto* item = new uoSelectedObj_c(uoSelType_component, component(plant, "Pipe_1"));
            item->setComponents(component(plant, "Pipe_1"), component(plant, "Pipe_1"));
            plant->getSelectionMan()->submit(item, 1, 0);
        } else {
            plant->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        }
        post(31818);
        EXPECT_EQ(pageDocs, std::vector<uiBaseDoc_c*>{plant});
        EXPECT_EQ(area->getSelectionMan()->getSelectionCount(), 0);
    }
    plant->m_editDocument = nullptr;
}

}  // namespace
