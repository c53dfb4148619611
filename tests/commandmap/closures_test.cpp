#include "afx/suObList.h"
#include <gtest/gtest.h>
#include "pagedata/createSimpleRouteClosure.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "pagedata/uiSelRouteClosure.h"
#include <memory>

namespace {

// Counts its own destruction, to see who freed a closure and when.
class countedPropClosure : public dveRoutingPropClosure_c {
public:
    countedPropClosure(int* deaths, moBaseRouteProperty_c* property, const int* choices, int count)
        : dveRoutingPropClosure_c(nullptr, nullptr, property, nullptr, count, choices), m_deaths(deaths) {}
    ~countedPropClosure() override { ++*m_deaths; }
    int* m_deaths;
};

TEST(closures, KindsAndEditedPropertyTellThePagesApart) {
    auto* property = reinterpret_cast<moBaseRouteProperty_c*>(0x1000);
    const int choices[] = {0, 2, 4};
    std::unique_ptr<dveRoutingClosure_c> plain(new dveRoutingClosure_c);
    std::unique_ptr<dveRoutingClosure_c> simple(new createSimpleRouteClosure_c);
    std::unique_ptr<dveRoutingClosure_c> prop(new dveRoutingPropClosure_c(nullptr, nullptr, property, nullptr, 3, choices));
    EXPECT_EQ(plain->getClosureKind(), 1);
    EXPECT_EQ(simple->getClosureKind(), 1);
    EXPECT_EQ(prop->getClosureKind(), 3);
    EXPECT_EQ(simple->getEditedProperty(), nullptr);
    EXPECT_EQ(prop->getEditedProperty(), property);
    auto* p = static_cast<dveRoutingPropClosure_c*>(prop.get());
    EXPECT_EQ(p->m_pageMode1, 0);
    EXPECT_EQ(p->m_pageMode2, 0);
    EXPECT_EQ(p->m_routeType, moRouteAny);
    EXPECT_EQ(p->m_pageOption, 1);
    EXPECT_EQ(p->m_refCount, 0);
    ASSERT_EQ(p->m_choiceCount, 3);
    EXPECT_NE(p->m_choiceList, choices);
    EXPECT_EQ(p->m_choiceList[2], 4);
}

// A builder that still needs the closure holds a reference across the
// loader call; whoever drops the last reference frees it.
TEST(closures, TheLastHolderFreesAReferenceCountedClosure) {
    int deaths = 0;
    {
        // The page did not keep it: the builder's release frees it.
        auto* c = new countedPropClosure(&deaths, nullptr, nullptr, 0);
        c->addRef();
        EXPECT_EQ(c->release(), 0);
        EXPECT_EQ(deaths, 1);
    }
    {
        // The page kept it: it survives the builder and goes with the page.
        auto* c = new countedPropClosure(&deaths, nullptr, nullptr, 0);
        c->addRef();  // builder
        c->addRef();  // page
        EXPECT_EQ(c->release(), 1);
        EXPECT_EQ(deaths, 1);
        c->m_cancelled = 1;  // the page still writes its result
        EXPECT_EQ(c->release(), 0);
        EXPECT_EQ(deaths, 2);
    }
}

TEST(closures, TheSelectRouteClosureKeepsItsOwnCandidateList) {
    CObject* refs[2] = {reinterpret_cast<CObject*>(0x10), reinterpret_cast<CObject*>(0x20)};
    std::unique_ptr<uiSelRouteClosure_c> c;
    {
        suObList candidates;
        candidates.AddTail(refs[0]);
        candidates.AddTail(refs[1]);
        c = std::make_unique<uiSelRouteClosure_c>(&candidates);
        candidates.RemoveHead();
    }
    ASSERT_EQ(c->m_candidates->GetCount(), 2);
    EXPECT_EQ(c->m_candidates->GetHead(), refs[0]);
    EXPECT_EQ(c->m_candidates->GetTail(), refs[1]);
}

}  // namespace
