#include "afx/suObList.h"
#include "pagedata/ElbowAnglesDlgClosure.h"
#include "pagedata/createSimpleRouteClosure.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "pagedata/uiSelRouteClosure.h"
#include "support/hostFixture.h"
#include "ui/dlgLoader.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "win/moduleLoader.h"

#include <gtest/gtest.h>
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
    std::unique_ptr<dveRoutingClosure_c> prop(
        new dveRoutingPropClosure_c(nullptr, nullptr, property, nullptr, 3, choices));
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

// The host's pages honour the count: a builder that holds a reference
// across the loader reads the closure after the page has closed, and the
// last one to let go frees it, whether the page closes at once, stays up
// past the builder, or could not be opened at all.
class closurePages : public hostFixture {
protected:
    uiModelDoc_c* document() {
        startHost();
        writeAssembly(L"C:\\work\\top.qmlasm", {});
        return open(L"C:\\work\\top.qmlasm");
    }
};

// A closure its builder keeps: counts its own destruction.
class countedElbowClosure : public ElbowAnglesDlgClosure_c {
public:
    explicit countedElbowClosure(int* deaths) : m_deaths(deaths) {}
    ~countedElbowClosure() override { ++*m_deaths; }
    int* m_deaths;
};

TEST_F(closurePages, ABuilderReadsItsClosureAfterThePageHasClosed) {
    uiModelDoc_c* doc = document();
    // A page that does all its work while it is opened (a page taken over
    // by a handler) sees its own hold beside the builder's.
    constexpr int kHandledPage = 16986;
    int heldWhileHandled = -1;
    pageRegistry_c::get().registerPage(kHandledPage, [&](const pageRequest_s& r) {
        heldWhileHandled = static_cast<dveRoutingClosure_c*>(r.closure)->m_refCount;
    });
    const struct {
        const char* road;
        int page;
        bool library;
        bool pageStays;
        bool builderHolds;
        int freedByLoader;  // closures freed by the time the loader returns
    } cases[] = {
        {"page library not loaded", 14520, false, false, true, 0},
        {"no builder hold, no page library", 14520, false, false, false, 1},
        {"page closes at once", 14520, true, false, true, 0},
        {"page stays up past the builder", 14520, true, true, true, 0},
        {"no builder hold, page closes", 14520, true, false, false, 1},
        {"page handled while opened", kHandledPage, true, false, true, 0},
        {"no builder hold, page handled", kHandledPage, true, false, false, 1},
    };  // once loaded, the page library stays
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        if (c.library) { ASSERT_NE(LoadLibraryExW(L"qmlroutingdve"), nullptr); }
        if (c.pageStays) pageRegistry_c::get().queueAnswer(c.page, pageAnswer_s{pageAnswer_s::stay, 0});
        int deaths = 0;
        auto* closure = new countedPropClosure(&deaths, nullptr, nullptr, 0);
        if (c.builderHolds) closure->addRef();
        uiDvePage_c* up = nullptr;
        {
            dlgLoader_c loader(c.page, L"qmlroutingdve", doc, closure);
            up = loader.askDialog();
        }
        if (c.page == kHandledPage) { EXPECT_EQ(heldWhileHandled, c.builderHolds ? 2 : 1); }
        EXPECT_EQ(deaths, c.freedByLoader);
        if (!c.builderHolds) continue;
        closure->m_cancelled = 1;  // the builder reads and writes its closure
        EXPECT_EQ(closure->release(), c.pageStays ? 1 : 0);
        EXPECT_EQ(deaths, c.pageStays ? 0 : 1);
        if (c.pageStays) {
            ASSERT_NE(up, nullptr);
            EXPECT_EQ(static_cast<countedPropClosure*>(up->getClosure())->m_cancelled, 1);
            up->close(PAGE_IDCANCEL);
            EXPECT_EQ(deaths, 1);
        }
    }
}

// A closure that stays its builder's (on its stack, or freed by it when the
// loader returns) is read by the page during the loader call and never freed
// by the page, whether the page library is there, the page closes at once or
// it stays up until closed.
TEST_F(closurePages, ABuildersOwnClosureIsNeverFreedByThePage) {
    uiModelDoc_c* doc = document();
    const struct {
        const char* road;
        bool library, pageStays;
    } cases[] = {
        {"page library not loaded", false, false},
        {"page closes at once", true, false},
        {"page stays up", true, true},
    };  // once loaded, the page library stays
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        if (c.library) { ASSERT_NE(LoadLibraryExW(L"qmlroutingdve"), nullptr); }
        int deaths = 0;
        {
            countedElbowClosure onStack(&deaths);
            if (c.pageStays) pageRegistry_c::get().queueAnswer(55009, pageAnswer_s{pageAnswer_s::stay, 0});
            dlgLoader_c loader(55009, L"qmlroutingdve", doc, &onStack);
            if (uiDvePage_c* up = loader.askDialog()) up->close(PAGE_IDOK);
            EXPECT_EQ(deaths, 0);
        }
        EXPECT_EQ(deaths, 1);
        auto* onHeap = new countedElbowClosure(&deaths);
        { dlgLoader_c loader(55009, L"qmlroutingdve", doc, onHeap); }
        EXPECT_EQ(deaths, 1);
        delete onHeap;  // the builder frees it when the loader returns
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
