// The host's count of the component references using each part file follows
// the open documents: whatever loads, inserts, re-points, deletes or closes a
// reference keeps it, with no caller counting by hand.
#include "app/CAmApp.h"
#include "app/hostModelUses.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moReplaceModel.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "ui/asmRoutingClipCompDelUndoObject.h"
#include "ui/skUndoObject.h"
#include "ui/uiDropFittingUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <memory>
#include <string>

namespace {
class modelUses : public hostFixture {
protected:
    // The count is the whole session's: documents earlier tests left open
    // are closed, so that the plant's files start unused.
    void SetUp() override {
        hostFixture::SetUp();
        if (am_HasApp()) am_GetApp()->closeAllDocuments();
        expectUses(0, 0, 0, "before the plant opens");
    }
    static constexpr const wchar_t* kFitting = L"C:\\lib\\fitting.qmlprt";
    static constexpr const wchar_t* kValve = L"C:\\lib\\valve.qmlprt";
    static constexpr const wchar_t* kSub = L"C:\\plant\\sub.qmlasm";
    static constexpr const wchar_t* kTop = L"C:\\plant\\top.qmlasm";

    // A plant of two fittings, a valve and a sub-assembly holding a third
    // fitting.
    void writePlant() {
        writePart(kFitting);
        writePart(kValve);
        writeAssembly(kSub, {{"A", "C:\\lib\\fitting.qmlprt"}});
        writeAssembly(kTop, {{"Sub", "C:\\plant\\sub.qmlasm"},
                             {"B", "C:\\lib\\fitting.qmlprt"},
                             {"C", "C:\\lib\\fitting.qmlprt"},
                             {"V", "C:\\lib\\valve.qmlprt"}});
    }
    static int uses(const wchar_t* file) { return am_ModelUseCount(CString(file)); }
    void expectUses(int fitting, int valve, int sub, const char* when) {
        EXPECT_EQ(uses(kFitting), fitting) << when;
        EXPECT_EQ(uses(kValve), valve) << when;
        EXPECT_EQ(uses(kSub), sub) << when;
    }
    // The sketch the undo steps below keep a copy of; it outlives the
    // documents, which the host closes at the end of each test.
    sgSketch m_sketch;
};
}  // namespace

TEST_F(modelUses, EachReferenceOfTheOpenPlantIsOneUseOfItsFile) {
    writePlant();
    auto* top = static_cast<uiAssemblyDoc_c*>(open(kTop));
    ASSERT_NE(top, nullptr);
    // The sub-assembly's own reference counts too; the path has no case.
    expectUses(3, 1, 1, "opened");
    EXPECT_EQ(am_ModelUseCount(CString(L"c:\\LIB\\FITTING.QMLPRT")), 3);

    std::string why;
    const std::unique_ptr<moModel_c> valve(uiModelDoc_c::modelForInsert(CString(kValve), &why));
    ASSERT_NE(valve, nullptr) << why;
    moReference_c* inserted = nullptr;
    ASSERT_EQ(top->getSelectionMan()->insertComponent(valve.get(), nullptr, 0, CString(L"V2"), 0, &inserted, 0, 0, 0, 0,
                                                      0, 0),
              0);
    expectUses(3, 2, 1, "valve inserted");

    // A replace moves one use from the old file to the new.
    ASSERT_TRUE(moReplaceComponentModel(top->findComponentByName(CString(L"C")), CString(kValve), CString()).isOk());
    expectUses(2, 3, 1, "fitting C replaced by the valve");
    // A replace that fails moves nothing.
    EXPECT_FALSE(
        moReplaceComponentModel(top->findComponentByName(CString(L"B")), CString(L"C:\\lib\\none.qmlprt"), CString())
            .isOk());
    expectUses(2, 3, 1, "replace refused");

    const std::unique_ptr<uoSelectedObj_c> picked(
        uoSelectedObj_c::createCompSelObj(top, top->findComponentByName(CString(L"B"))));
    ASSERT_EQ(picked->deleteSelection(top), 1);
    expectUses(1, 3, 1, "fitting B deleted");

    ASSERT_EQ(top->DoFileSave(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    expectUses(0, 0, 0, "closed");

    // The saved plant opens with the uses it was saved with.
    top = static_cast<uiAssemblyDoc_c*>(open(kTop));
    ASSERT_NE(top, nullptr);
    expectUses(1, 3, 1, "reopened");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    expectUses(0, 0, 0, "closed again");
    EXPECT_EQ(am_ModelUseFaults(), 0);
}

// Undoing and redoing a component put in or taken out moves its use with it,
// however often the designer goes back and forth; a component an undo step
// holds out of the plant uses nothing, so closing frees it without a fault.
TEST_F(modelUses, UndoAndRedoOfAnInsertAndADeleteMoveTheUse) {
    writePlant();
    uiModelDoc_c* top = open(kTop);
    ASSERT_NE(top, nullptr);
    moModel_c* plant = top->getModel();
    // A valve goes in, as a drop puts it.
    auto* valve = new moComponent_c(CString(L"V2"), CString(kValve));
    plant->addComponent(valve);
    auto* insert = new uiDropFittingUndoObject_c(top, &m_sketch, plant, CString(L"Insert V2"));
    insert->setDropped(valve);
    top->getUndoStack()->push(insert);
    // Fitting B goes out, kept by its step.
    moComponent_c* b = plant->findComponentByName(CString(L"B"));
    ASSERT_TRUE(plant->removeComponent(b));
    auto* remove = new asmRoutingClipCompDelUndoObject(CString(L"Delete B"));
    remove->setSketchUndoObj(new skUndoObject(top, &m_sketch, CString(L"Delete B"), 0, nullptr, 1));
    remove->keepComponent(plant, b);
    top->getUndoStack()->push(remove);
    expectUses(2, 2, 1, "valve inserted, B deleted");

    struct step_s {
        const char* what;
        bool redo;
        int fitting, valve;
    };
    const step_s steps[] = {{"delete undone", false, 3, 2},       {"insert undone", false, 3, 1},
                            {"insert redone", true, 3, 2},        {"delete redone", true, 2, 2},
                            {"delete undone again", false, 3, 2}, {"insert undone again", false, 3, 1}};
    for (const step_s& s : steps) {
        ASSERT_EQ(s.redo ? top->getRedoList()->pop() : top->getUndoStack()->pop(), 1) << s.what;
        expectUses(s.fitting, s.valve, 1, s.what);
    }
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    expectUses(0, 0, 0, "closed");
    EXPECT_EQ(am_ModelUseFaults(), 0);
}
