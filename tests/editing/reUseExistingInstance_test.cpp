// The instance of a re-used route's source already in the assembly is found
// at any depth, a preview being dragged is passed over, and with only
// previews the first is taken.
#include "editing/reuse/reUseExistingInstance.h"
#include "model/moModel.h"
#include "model/moReference.h"

#include <gtest/gtest.h>

namespace {
// A reference that points at the model, the test keeping the model.
moReference_c* referenceTo(moModel_c* owner, const wchar_t* name, moModel_c* model, int preview) {
    auto* r = new moReference_c(name, L"C:\\plant\\elsewhere.qmlasm");
    r->setOwnsModel(false);
    r->setModel(model);
    r->m_dragFlag = preview;
    owner->addComponent(r);
    return r;
}
}  // namespace

TEST(reUseExistingInstance, FirstPlacedReferenceAtAnyDepth) {
    moModel_c sourceModel(moModel_c::kindAssembly), otherModel(moModel_c::kindPart), subModel(moModel_c::kindAssembly);
    moModel_c *source = &sourceModel, *other = &otherModel, *sub = &subModel;
    moModel_c top(moModel_c::kindAssembly);
    EXPECT_EQ(reUseExistingInstance(&top, source), nullptr);

    referenceTo(&top, L"Other-1", other, 0);
    moReference_c* preview = referenceTo(&top, L"Route1-1", source, 1);
    EXPECT_EQ(reUseExistingInstance(&top, source), preview) << "only a preview: it is taken";

    referenceTo(&top, L"Sub-1", sub, 0);
    moReference_c* deep = referenceTo(sub, L"Route1-2", source, 0);
    referenceTo(&top, L"Route1-3", source, 0);
    EXPECT_EQ(reUseExistingInstance(&top, source), deep);
    // A component read with the assembly (not inserted by a drop) is placed
    // too, ahead of the later ones.
    moModel_c readTop(moModel_c::kindAssembly);
    readTop.addComponent(new moComponent_c(CString(L"Other-1"), CString(L"C:\\plant\\other.qmlprt")));
    referenceTo(&readTop, L"Route1-1", source, 1);
    auto* read = new moComponent_c(CString(L"Route1"), CString(L"C:\\plant\\elsewhere.qmlasm"));
    read->setOwnsModel(false);
    read->setModel(source);
    readTop.addComponent(read);
    referenceTo(&readTop, L"Route1-2", source, 0);
    EXPECT_EQ(reUseExistingInstance(&readTop, source), read);
    EXPECT_EQ(reUseExistingInstance(nullptr, source), nullptr);
}
