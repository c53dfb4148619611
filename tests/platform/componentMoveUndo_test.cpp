// The move step's undo against a rebuild that replaced parts of the models
// it noted.
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "ui/uiComponentMoveUndoObject.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A component the rebuild freed, and a new one that may take its address:
// the new one came after the step, so the undo takes it out and does not
// give it the freed one's placement; the noted component that stayed keeps
// its place.
TEST(componentMoveUndo, AComponentFreedSinceIsNotTakenForOneAtItsAddress) {
    moModel_c model(moModel_c::kindAssembly);
    auto* replaced = new moComponent_c(CString(L"Pipe1"), CString(L"pipe1.qmlprt"));
    auto* kept = new moComponent_c(CString(L"Flange"), CString(L"flange.qmlprt"));
    model.addComponent(replaced);
    model.addComponent(kept);
    const mgXform_c at(mgVector_c(1, 0, 0), mgVector_c(0, 1, 0), mgVector_c(0, 0, 1), mgVector_c(0, 0, 0.5));
    uiComponentMoveUndoObject_c step(nullptr, nullptr, {&model});

    model.removeComponent(replaced);
    delete replaced;
    auto* made = new moComponent_c(CString(L"Pipe2"), CString(L"pipe2.qmlprt"));
    model.addComponent(made);
    made->setTransform(at);
    kept->setTransform(at);

    ASSERT_EQ(step.undo(), 1);
    EXPECT_EQ(model.getComponents(), std::vector<moComponent_c*>{kept});
    EXPECT_TRUE(kept->getTransform().isIdentity());
    EXPECT_TRUE(made->getTransform().equals(at, -1.0)) << "kept out by the step, as it was";
}

}  // namespace
