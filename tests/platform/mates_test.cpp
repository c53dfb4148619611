// Mates of an assembly: listed per component, an entity handed to another
// component, rebuilt in error when an entity is gone, saved with the
// assembly and read again; a file without mates still opens.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "model/moRefWrapper.h"
#include "model/moReferenceChain.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
const char kFlange[] = R"({"type":"part","title":"Flange",
  "connectionPoints": [{"name": "CP1", "position": [0, 0, 0], "direction": [0, 0, 1], "diameter": 0.05, "routeType": 2}]})";

class matesTest : public hostFixture {
protected:
    uiModelDoc_c* openPlant(const std::wstring& top) {
        writeFile(L"C:\\lib\\flange.qmlprt", kFlange);
        writeFile(L"C:\\plant\\sub.qmlasm",
                  R"({"type":"assembly","components":[{"name":"F3","file":"C:\\lib\\flange.qmlprt"}]})");
        writeFile(L"C:\\plant\\" + top + L".qmlasm", R"({"type":"assembly","components":[
        {"name":"F1","file":"C:\\lib\\flange.qmlprt"},{"name":"F2","file":"C:\\lib\\flange.qmlprt"},
        {"name":"Sub","file":"sub.qmlasm"}]})");
        return am_GetApp()->openDocument(CString(L"C:\\plant\\" + top + L".qmlasm"));
    }
};

moMateNGeoms_c* coincident(moModel_c* m, moComponent_c* a, moComponent_c* b) {
    return m->addMate(
        moMateNGeoms_c::create(moMateTypeCoincident, new moRefWrapper_c(a, moRefWrapper_c::kindPoint, L"CP1"),
                               new moRefWrapper_c(b, moRefWrapper_c::kindPoint, L"CP1"), moMateAntiAligned));
}
}  // namespace

TEST_F(matesTest, MatesAreListedPerComponentAndHandedOver) {
    uiModelDoc_c* top = openPlant(L"top1");
    ASSERT_TRUE(top);
    moModel_c* m = top->getModel();
    moComponent_c *f1 = m->findComponentByName(L"F1"), *f2 = m->findComponentByName(L"F2");
    moComponent_c* f3 = m->findComponentByName(L"F3");  // inside Sub
    moMateNGeoms_c* mate = coincident(m, f1, f3);
    EXPECT_TRUE(logged("mate added Coincident1 Coincident F1:CP1 F3:CP1"));
    EXPECT_TRUE(mate->IsKindOf(RUNTIME_CLASS(moMateCoincident)));
    suObList list;
    EXPECT_EQ(f3->getMates(&list, 0), 1);  // found from the assembly above its own
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(f2->getMates(nullptr, 0), 0);
    f2->setMateCount(2);  // a test's count still adds up
    EXPECT_EQ(f2->getMates(nullptr, 0), 2);
    f2->setMateCount(0);

    // F3's entity goes to F2 (a chain stands for its last link).
    std::unique_ptr<moRefWrapper_c> moved(mate->getGeomAt(1)->copy());
    std::unique_ptr<moComponent_c> chain(moChainComponent_c::chainOf(f2));
    EXPECT_EQ(moved->replaceComponent(chain.get(), 1), 1);
    EXPECT_EQ(mate->replaceEntityAt(1, moved.release()), 1);
    EXPECT_EQ(mate->createAfterReplace(), 1);
    EXPECT_TRUE(logged("mate entity replaced Coincident1 1 F2:CP1"));
    EXPECT_TRUE(logged("mate rebuilt Coincident1 ok"));
    EXPECT_EQ(f3->getMates(nullptr, 0), 0);
    EXPECT_EQ(f2->getMates(nullptr, 0), 1);
    EXPECT_EQ(mate->replaceEntityAt(2, new moRefWrapper_c(f1, moRefWrapper_c::kindPoint, L"CP1")), 0);

    // A deleted component leaves the mate in error, not dangling.
    m->removeComponent(f2);
    delete f2;
    EXPECT_EQ(mate->getGeomAt(1)->getComponent(), nullptr);
    EXPECT_EQ(mate->createAfterReplace(), 0);
    EXPECT_TRUE(logged("mate rebuilt Coincident1 error"));
    EXPECT_EQ(m->deleteMatesOf(f1), 1);
    EXPECT_TRUE(logged("mate deleted Coincident1"));
    EXPECT_TRUE(m->getMateList().empty());
}

// Saved mates come back naming the same components (one inside a
// sub-assembly; one the assembly's own plane against a sketch curve).
TEST_F(matesTest, MatesSurviveSaveCloseAndOpen) {
    uiModelDoc_c* top = openPlant(L"top2");
    ASSERT_TRUE(top);
    moModel_c* m = top->getModel();
    coincident(m, m->findComponentByName(L"F1"), m->findComponentByName(L"F3"));
    m->addMate(moMateNGeoms_c::create(moMateTypeParallel,
                                      new moRefWrapper_c(nullptr, moRefWrapper_c::kindPlane, L"Top"),
                                      new moCurveRef_w(m->findComponentByName(L"F2"), 4), moMateAligned));
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = am_GetApp()->openDocument(CString(L"C:\\plant\\top2.qmlasm"));
    ASSERT_TRUE(top);
    m = top->getModel();
    ASSERT_EQ(m->getMateList().size(), 2u);
    const moMateNGeoms_c* a = m->getMateList()[0];
    EXPECT_TRUE(a->IsKindOf(RUNTIME_CLASS(moMateCoincident)));
    EXPECT_EQ(a->getName(), CString(L"Coincident1"));
    EXPECT_EQ(a->getAlignment(), moMateAntiAligned);
    EXPECT_EQ(a->getGeomAt(0)->getComponent(), m->findComponentByName(L"F1"));
    EXPECT_EQ(a->getGeomAt(1)->getComponent(), m->findComponentByName(L"F3"));
    const moMateNGeoms_c* b = m->getMateList()[1];
    EXPECT_EQ(b->getType(), moMateTypeParallel);
    EXPECT_FALSE(b->getGeomAt(0)->hasComponent());
    ASSERT_TRUE(b->getGeomAt(1)->IsKindOf(RUNTIME_CLASS(moCurveRef_w)));
    EXPECT_EQ(static_cast<const moCurveRef_w*>(b->getGeomAt(1))->getSketchEntityId(), 4u);
    // A new mate does not take a name read from the file.
    EXPECT_EQ(coincident(m, m->findComponentByName(L"F1"), m->findComponentByName(L"F2"))->getName(),
              CString(L"Coincident2"));

    // A mate naming a component the file no longer has is left out; a
    // malformed list makes no document.
    writeFile(L"C:\\plant\\gone.qmlasm",
              R"({"type":"assembly","components":[{"name":"F1","file":"C:\\lib\\flange.qmlprt"}],
        "mates":[{"name":"M","type":0,"alignment":0,"entities":[{"kind":1,"component":["F1"],"name":"CP1"},
                                                               {"kind":1,"component":["F9"],"name":"CP1"}]}]})");
    uiModelDoc_c* gone = am_GetApp()->openDocument(CString(L"C:\\plant\\gone.qmlasm"));
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->getModel()->getMateList().empty());
    EXPECT_TRUE(logged("mate unresolved M"));
    writeFile(L"C:\\plant\\bad.qmlasm",
              R"({"type":"assembly","mates":[{"name":"M","type":9,"alignment":0,"entities":[]}]})");
    EXPECT_EQ(am_GetApp()->openDocument(CString(L"C:\\plant\\bad.qmlasm")), nullptr);
}

// A mate holds its component only in the configurations that do not
// suppress it, and only while it is active; where it is suppressed is saved
// with the assembly and read again.
TEST_F(matesTest, AMateSuppressedInAConfigurationHoldsNothingThere) {
    uiModelDoc_c* top = openPlant(L"top4");
    ASSERT_TRUE(top);
    moModel_c* m = top->getModel();
    moConfigurationMgr_c* configs = m->configurationMgr();
    configs->addConfiguration(L"Default");
    configs->addConfiguration(L"Light");
    moComponent_c *f1 = m->findComponentByName(L"F1"), *f3 = m->findComponentByName(L"F3");
    moMateNGeoms_c* mate = coincident(m, f1, f3);
    const int light = configs->getConfigFromList(L"Light");
    EXPECT_EQ(configs->setMateSuppressed(light, L"COINCIDENT1", 1), 1);  // names without case
    EXPECT_EQ(configs->setMateSuppressed(light, L"", 1), 0);
    EXPECT_EQ(configs->setMateSuppressed(7, mate->getName(), 1), 0);
    const struct {
        const wchar_t* configuration;
        int held;
    } rows[] = {{L"Default", 1}, {L"light", 0}, {L"", 1}, {L"Unknown", 1}};
    for (const auto& r : rows) {
        // Seen from the component and from one inside the sub-assembly.
        EXPECT_EQ(f1->hasActiveMates(r.configuration, nullptr), r.held);
        EXPECT_EQ(f3->hasActiveMates(r.configuration, nullptr), r.held);
    }
    // getMates still lists it: suppression is not deletion.
    EXPECT_EQ(f1->getMates(nullptr, 0), 1);
    mate->setActive(0);
    EXPECT_EQ(f1->hasActiveMates(L"Default", nullptr), 0);
    mate->setActive(1);

    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = am_GetApp()->openDocument(CString(L"C:\\plant\\top4.qmlasm"));
    ASSERT_TRUE(top);
    m = top->getModel();
    configs = m->configurationMgr();
    ASSERT_EQ(m->getMateList().size(), 1u);
    EXPECT_EQ(configs->isMateSuppressed(configs->getConfigFromList(L"Light"), L"Coincident1"), 1);
    EXPECT_EQ(configs->isMateSuppressed(configs->getConfigFromList(L"Default"), L"Coincident1"), 0);
    EXPECT_EQ(m->findComponentByName(L"F1")->hasActiveMates(L"Light", nullptr), 0);
    EXPECT_EQ(m->findComponentByName(L"F1")->hasActiveMates(L"Default", nullptr), 1);
    // Put back in the configuration, it holds there again.
    EXPECT_EQ(configs->setMateSuppressed(configs->getConfigFromList(L"Light"), L"Coincident1", 0), 1);
    EXPECT_EQ(m->findComponentByName(L"F1")->hasActiveMates(L"Light", nullptr), 1);
}

// A chain without its tail names the assembly above; chains of a model are
// found in tree order, nested ones included.
TEST_F(matesTest, ReferenceChainsOfAModel) {
    uiModelDoc_c* top = openPlant(L"top3");
    ASSERT_TRUE(top);
    moModel_c* m = top->getModel();
    moComponent_c* f3 = m->findComponentByName(L"F3");
    const moReferenceChain_c chain = moReferenceChain_c::of(f3);
    EXPECT_EQ(chain.name(), CString(L"Sub/F3"));
    std::unique_ptr<moReferenceChain_c> parent(chain.removeTailFromChain(0));
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->getTailRef(), m->findComponentByName(L"Sub"));
    EXPECT_EQ(parent->removeTailFromChain(0), nullptr);
    std::unique_ptr<moReferenceChain_c> back(parent->addTailToChain(f3));
    EXPECT_EQ(back->links(), chain.links());
    std::vector<moReferenceChain_c> chains;
    EXPECT_EQ(moRefChainMgr_c::getRefChainsForModel(m, &chains, f3->getModel(0), 1), 3);
    ASSERT_EQ(chains.size(), 3u);
    EXPECT_EQ(chains[0].name(), CString(L"F1"));
    EXPECT_EQ(chains[2].name(), CString(L"Sub/F3"));
}
