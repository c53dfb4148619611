// A route sketch's undo steps keep the route's records they did not change
// shared with the steps before them. Undo and redo must still put back, step
// by step, exactly the route each step found, wherever in the route its
// change fell (in a run of records another step shares, at a run's edge, in
// a record added or taken away).
#include "app/hostRouting.h"
#include "log/utf8.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoStack.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
class sketchUndoSharingTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly();
        // A run of 70 lines, more than two runs of shared records, each
        // with its property, and three elbows on arcs between them.
        int prev = point(0, 0, 0);
        for (int i = 1; i <= 70; ++i) {
            const int next = point(i, 0, 0);
            lineProperty(line(prev, next), 1, 0.05, 0.1);
            prev = next;
        }
        for (int k = 0; k < 3; ++k) {
            const int a = point(100 + k, 1, 0), b = point(101 + k, 2, 0);
            auto* elbow = new moFabRouteFittingRef_c(route(), nullptr);
            elbow->setHandle(new sgArcHandle(sketch(), arc(a, b, mgPoint_c(100 + k, 2, 0))));
            route()->addFitting(elbow);
            elbows.push_back(elbow);
        }
    }

    // What an undo must put back: the sketch, every property and the
    // elbows' own fields.
    std::string state() {
        std::string s = hostRouting_c::describeSketch(*sketch()) + hostRouting_c::describeRouteProperties(*route());
        suObArray& con = route()->getSkConArray();
        for (int i = 0; i < con.GetSize(); ++i) {
            const auto* f = static_cast<const moFabRouteFittingRef_c*>(con.GetAt(i));
            char line[96];
            std::snprintf(line, sizeof line, "fitting %d %.6f %d\n", f->getHandle() ? f->getHandle()->getIndex() : -1,
                          f->getCustomAngle(), f->getCustomFlag());
            s += line;
        }
        return s;
    }
    moBaseRouteProperty_c* propertyOf(int lineIndex) {
        const sgEntHandle h(sketch(), lineIndex, sgEntHandle::typeLine);
        return route()->getPropertySketchMap()->getProperty(&h);
    }
    moFabRouteFittingRef_c* fitting(int i) {
        return static_cast<moFabRouteFittingRef_c*>(route()->getSkConArray().GetAt(i));
    }

    std::vector<moFabRouteFittingRef_c*> elbows;
};
}  // namespace

TEST_F(sketchUndoSharingTest, UndoAndRedoPutBackEachStepsRouteThoughStepsShareWhatTheyLeftAlone) {
    // Each change is made after its step, as a command makes it.
    const std::vector<std::function<void()>> changes = {
        [&] { propertyOf(0)->setValue(moBaseRouteProperty_c::valDiameter, 0.08); },
        [&] { propertyOf(31)->setValue(moBaseRouteProperty_c::valDiameter, 0.09); },  // a run's last
        [&] { propertyOf(32)->setSpoolName(L"S-1"); },                                // the next run's first
        [&] { fitting(1)->setCustomAngle(0.5); },
        [&] {
            fitting(2)->setCustomAngle(0.25);
            fitting(2)->setCustomFlag(1);
        },
        // A line and its property added, then another taken away: the
        // records after it move up a place.
        [&] { lineProperty(line(point(0, 5, 0), point(1, 5, 0)), 2, 0.03, 0.1); },
        [&] { route()->getPropertySketchMap()->setProperty(sgEntHandle::typeLine, 10, nullptr); },
        [&] { propertyOf(60)->setValue(moBaseRouteProperty_c::valBendRadius, 0.2); },
        // A step that changes nothing shares all.
        [] {},
        [&] { propertyOf(0)->setValue(moBaseRouteProperty_c::valDiameter, 0.05); },
    };
    std::vector<std::string> before;
    for (const auto& change : changes) {
        before.push_back(state());
        top()->getUndoStack()->push(new skUndoObject(top(), sketch(), CString(L"Change"), 0, nullptr, 1));
        change();
    }
    const std::string last = state();
    for (size_t k = changes.size(); k-- > 0;) {
        ASSERT_EQ(top()->getUndoStack()->pop(), 1);
        EXPECT_EQ(state(), before[k]) << "undo of step " << k;
    }
    // Redone in turn, each step gives back the route its undo found.
    for (size_t k = 0; k < changes.size(); ++k) {
        ASSERT_EQ(top()->getRedoList()->pop(), 1);
        EXPECT_EQ(state(), k + 1 < changes.size() ? before[k + 1] : last) << "redo of step " << k;
    }
}

// A step copies only the properties the map's record names as changed since
// the step before: a change that no path records would come back wrong from
// its undo. Every path by which a property of the map changes is made here,
// each after its own step, and every undo and redo must give back all
// fields of every property.
TEST_F(sketchUndoSharingTest, EveryPathThatChangesAPropertyIsUndoneAndRedoneExactly) {
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    const auto atStart = map->copyProperties();
    moBaseRouteProperty_c other;
    other.setValue(moBaseRouteProperty_c::valDiameter, 0.2);
    other.setSpoolName(L"S-9");
    const std::vector<std::pair<const char*, std::function<void()>>> paths = {
        {"inline setter", [&] { propertyOf(1)->setValue(moBaseRouteProperty_c::valWallThickness, 0.004); }},
        {"setter of text", [&] { propertyOf(2)->setText(moBaseRouteProperty_c::txtSpecName, L"spec B"); }},
        {"covering added", [&] { propertyOf(3)->addCovering(moCoveringData_s{}); }},
        {"covering's diameters", [&] { propertyOf(3)->setCoveringData(0, 0.01, 0.02); }},
        {"coverings marked built", [&] { propertyOf(3)->markCoveringsBuilt(); }},
        {"configuration refused", [&] { propertyOf(4)->refuseConfiguration(L"Big"); }},
        {"copy-assignment", [&] { *propertyOf(5) = other; }},
        {"move-assignment", [&] { *propertyOf(6) = moBaseRouteProperty_c(other); }},
        {"swap of two", [&] { std::swap(*propertyOf(7), *propertyOf(8)); }},
        {"map replace", [&] { map->setProperty(sgEntHandle::typeLine, 9, new moBaseRouteProperty_c(other)); }},
        {"map removal", [&] { map->setProperty(sgEntHandle::typeLine, 10, nullptr); }},
        // Far past the indices the steps' copies held so far, and before
        // every index.
        {"a property at a far index",
         [&] { map->setProperty(sgEntHandle::typeLine, 5000, new moBaseRouteProperty_c()); }},
        {"a property at no index", [&] { map->setProperty(sgEntHandle::typeLine, -3, new moBaseRouteProperty_c()); }},
        {"map update after a line went",
         [&] {
             sketch()->deleteEntity(sgEntHandle(sketch(), 11, sgEntHandle::typeLine));
             map->update();
         }},
        {"properties put back by another undo", [&] { map->restoreProperties(atStart); }},
        {"a property changed after the map replaced it",
         [&] {
             auto* p = new moBaseRouteProperty_c();
             map->setProperty(sgEntHandle::typeLine, 12, p);
             p->setValue(moBaseRouteProperty_c::valDiameter, 0.3);
         }},
        // More changes than the map's record keeps: the step copies all.
        {"a record given up",
         [&] {
             for (int round = 0; round < 4; ++round)
                 for (int i = 13; i < 70; ++i)
                     map->setProperty(sgEntHandle::typeLine, i, new moBaseRouteProperty_c(*propertyOf(i)));
             propertyOf(20)->setSpoolName(L"S-20");
         }},
        {"the first property again", [&] { propertyOf(0)->setValue(moBaseRouteProperty_c::valDiameter, 0.07); }},
    };
    auto now = [&] { return std::make_pair(state(), map->copyProperties()); };
    std::vector<decltype(now())> before;
    for (const auto& [name, change] : paths) {
        before.push_back(now());
        top()->getUndoStack()->push(new skUndoObject(top(), sketch(), CString(L"Change"), 0, nullptr, 1));
        change();
        ASSERT_TRUE(now() != before.back()) << name << " changed nothing";
    }
    const auto last = now();
    for (size_t k = paths.size(); k-- > 0;) {
        ASSERT_EQ(top()->getUndoStack()->pop(), 1);
        EXPECT_TRUE(now() == before[k]) << "undo of " << paths[k].first;
    }
    for (size_t k = 0; k < paths.size(); ++k) {
        ASSERT_EQ(top()->getRedoList()->pop(), 1);
        EXPECT_TRUE(now() == (k + 1 < paths.size() ? before[k + 1] : last)) << "redo of " << paths[k].first;
    }
    // Undone half way and changed anew: the new step counts its changes
    // from the state the undo left.
    for (int k = 0; k < 10; ++k) ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    const auto halfWay = now();
    top()->getUndoStack()->push(new skUndoObject(top(), sketch(), CString(L"Change"), 0, nullptr, 1));
    propertyOf(30)->setValue(moBaseRouteProperty_c::valDiameter, 0.11);
    const auto changedAnew = now();
    top()->getUndoStack()->push(new skUndoObject(top(), sketch(), CString(L"Change"), 0, nullptr, 1));
    propertyOf(31)->setColour(0x00FF00);
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_TRUE(now() == changedAnew);
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_TRUE(now() == halfWay);
}

// An in-line fitting or a junction left alone is shared with the step
// before; one changed in any field its copy holds is copied anew, or its
// undo would put back an older copy. The route's parts and fixed lengths
// are shared the same way, run by run, and must come back as each step
// found them.
TEST_F(sketchUndoSharingTest, InLineFittingsJunctionsPartsAndFixedLengthsComeBackAsEachStepFoundThem) {
    std::vector<moFabRouteInLineFittingRef_c*> inLine;
    for (int k = 0; k < 40; ++k) {
        auto* f = new moFabRouteInLineFittingRef_c(route(), nullptr);
        f->setHandle(sgPointHandle(sketch(), k), nullptr);
        route()->addFitting(f);
        inLine.push_back(f);
    }
    for (int i = 0; i < 40; ++i) {
        const sgLineHandle l(sketch(), i);
        route()->addPipe(new moFabRoutePipeRef_c(route(), nullptr, &l));
    }
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    for (int k = 0; k < 40; ++k) map->insertPermanentJunction(k + 1, CString((L"J" + std::to_wstring(k)).c_str()));
    auto describe = [&] {
        std::string s = state();
        suObArray& con = route()->getSkConArray();
        for (int i = 0; i < con.GetSize(); ++i) {
            const auto* f = dynamic_cast<const moFabRouteInLineFittingRef_c*>(con.GetAt(i));
            if (!f) continue;
            const sgPointHandle* cp = f->getCompPointHandle();
            s += "in-line " + std::to_string(f->getHandle() ? f->getHandle()->getIndex() : -1) + " comp point " +
                 std::to_string(cp ? cp->getIndex() : -1) + " driving " + std::to_string(f->isDriving()) +
                 " in context " + std::to_string(f->isInContext()) + " props " +
                 std::to_string(f->needsPropertyPass()) + " point line " + std::to_string(f->getPointLineIndex()) +
                 " driven " + std::to_string(f->drivenStubCount()) + " wants " + std::to_string(f->wantsDrivenStubs()) +
                 " alignment " + std::to_string(f->getAlignmentLine().getIndex()) + " stubs";
            for (int line : f->getStubLines(nullptr))
                s += " " + std::to_string(line) + (f->isDrivingStub(line) ? "d" : "");
            s += "\n";
        }
        for (const auto& [point, j] : map->junctionsByPoint()) {
            s += "junction " + std::to_string(point) + " " + toUtf8(j->name().str()) + " type " +
                 std::to_string(j->getType()) + " splice " + std::to_string(j->isSplicePoint()) + " " +
                 toUtf8(j->getSpliceCompName().str()) + " stub " + std::to_string(j->getSpliceStubLine()) + " jp " +
                 toUtf8(j->getJPName().str()) + " bom " + std::to_string(j->getaddToBomFlag()) + " attached " +
                 std::to_string(j->attachedPoints().size()) + " members";
            for (const auto& m : j->getComponentList())
                s += " " + std::to_string(m->getBranchPointHandle()->getIndex()) + "/" +
                     std::to_string(m->getEntity().getIndex());
            s += "\n";
        }
        for (const moFabRoutePipeRef_c* p : route()->getPipes())
            s += "pipe " + std::to_string(p->getLineHandle() ? p->getLineHandle()->getIndex() : -1) + "\n";
        for (const rtFixedLengthData_c* d : route()->getFixedLengthData())
            s += "fixed " + std::to_string(d->getId()) + " " + std::to_string(d->getLength()) + "\n";
        return s;
    };
    const sgLineHandle line5(sketch(), 5), line6(sketch(), 6);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved to another point", [&] { inLine[3]->setHandle(sgPointHandle(sketch(), 50), nullptr); }},
        {"component point", [&] { inLine[4]->setCompPointHandle(new sgPointHandle(sketch(), 4)); }},
        {"made driving", [&] { inLine[33]->makeDriving(); }},
        {"in context", [&] { inLine[34]->setInContext(1); }},
        {"properties set", [&] { inLine[35]->setNeedsPropertyPass(0); }},
        {"point line", [&] { inLine[36]->passSketchLine(line5); }},
        {"stub", [&] { inLine[37]->attachStubLine(line6, nullptr); }},
        {"driving stub", [&] { inLine[38]->setDrivingStub(line5, 0); }},
        {"driven stub", [&] { inLine[39]->setDrivenStub(line6); }},
        {"wants driven stubs", [&] { inLine[0]->setWantsDrivenStubs(1); }},
        {"alignment line", [&] { inLine[1]->setAlignmentLine(line5); }},
        {"custom angle", [&] { inLine[2]->setCustomAngle(0.75); }},
        {"pipe added",
         [&] {
             const sgLineHandle l(sketch(), 45);
             route()->addPipe(new moFabRoutePipeRef_c(route(), nullptr, &l));
         }},
        {"fixed length added",
         [&] { route()->addFixedLengthData(new rtFixedLengthData_c(2.5, route()->unusedFixedLengthId(), 0)); }},
        {"another fixed length",
         [&] { route()->addFixedLengthData(new rtFixedLengthData_c(1.5, route()->unusedFixedLengthId(), 1)); }},
        {"junction renamed", [&] { map->getJunction(3)->setName(L"J-renamed"); }},
        {"junction made a splice", [&] { map->getJunction(33)->setSpliceComp(L"SP1", 7); }},
        {"junction member", [&] { map->getJunction(34)->addMember(sgPointHandle(sketch(), 34), line6); }},
        {"junction attached point", [&] { map->getJunction(35)->addAttachedPoint(mgPoint_c(1, 2, 3)); }},
        {"junction out of the bill", [&] { map->getJunction(36)->setaddToBomFlag(0); }},
        {"junction added", [&] { map->insertPermanentJunction(60, L"J-new"); }},
        {"nothing", [] {}},
    };
    std::vector<std::string> before;
    for (const auto& [name, change] : changes) {
        before.push_back(describe());
        top()->getUndoStack()->push(new skUndoObject(top(), sketch(), CString(L"Change"), 0, nullptr, 1));
        change();
        if (std::string(name) != "nothing") { ASSERT_NE(describe(), before.back()) << name << " changed nothing"; }
    }
    const std::string last = describe();
    for (size_t k = changes.size(); k-- > 0;) {
        ASSERT_EQ(top()->getUndoStack()->pop(), 1);
        EXPECT_EQ(describe(), before[k]) << "undo of " << changes[k].first;
    }
    for (size_t k = 0; k < changes.size(); ++k) {
        ASSERT_EQ(top()->getRedoList()->pop(), 1);
        EXPECT_EQ(describe(), k + 1 < changes.size() ? before[k + 1] : last) << "redo of " << changes[k].first;
    }
}
