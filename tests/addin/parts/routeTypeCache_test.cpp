// The route-type cache: the route type of every route sub-assembly of the
// active assembly, in the order of a depth-first walk, duplicates kept.
#include "addin/routingLibraries.h"
#include "app/CAmApp.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/moRouteType.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"

#include <vector>

namespace {

class routeTypeCache : public hostFixture {
protected:
    std::vector<int> cache() const {
        int n = 0;
        // Copies the cache out through its pointer and count, so a vector taken earlier does not
        // change when the cache is refreshed.
        const int* d = routeTypeCacheData(&n);
        return std::vector<int>(d, d + n);
    }
    void writeRoute(const std::wstring& path, int type) { writeRouteAssembly(path, type); }
};

// Each component that gives nothing sits before Tube1, so the tube's presence in the result shows
// that the walk goes on after an empty, missing or unready one.
TEST_F(routeTypeCache, WalkFindsEveryRouteInOrderAndSkipsWhatCannotBeRead) {
    writeRoute(L"C:\\plant\\pipe.qmlasm", moRoutePiping);
    writeRoute(L"C:\\plant\\tube.qmlasm", moRouteTubing);
    writeRoute(L"C:\\plant\\cable.qmlasm", moRouteElectrical);
    writeRoute(L"C:\\plant\\empty.qmlasm", 0);  // no route object
    // Cable1 is readable in itself; it must stay out of the cache because its parent is not ready,
    // so the walk does not go into it.
    writeFile(L"C:\\plant\\busy.qmlasm", R"({"type":"assembly","ready":false,"components":[)"
                                         R"({"name":"Cable1","file":"cable.qmlasm"}]})");
    writeAssembly(L"C:\\plant\\sub.qmlasm", {{"Pipe1", "pipe.qmlasm"}, {"Pipe2", "pipe.qmlasm"}});
    // Sub is entered before its siblings and gives piping twice, as both its components use one
    // file; Tube1 adds the last entry.
    writeAssembly(L"C:\\plant\\plant.qmlasm", {{"Sub", "sub.qmlasm"},
                                               {"Empty", "empty.qmlasm"},
                                               {"Missing", "missing.qmlasm"},
                                               {"Busy", "busy.qmlasm"},
                                               {"Tube1", "tube.qmlasm"}});
    uiModelDoc_c* plant = open(L"C:\\plant\\plant.qmlasm");
    ASSERT_EQ(am_GetApp()->activeRecipeDoc(), plant);

    // A null model means the active document, and 1 clears the cache first.
    refreshRouteTypeCache(nullptr, 1);
    EXPECT_EQ(cache(), (std::vector<int>{moRoutePiping, moRoutePiping, moRouteTubing}));
    // Without clearing, a walk of a model adds to what is there.
    refreshRouteTypeCache(plant->getModel()->getComponents()[0]->getModel(0), 0);
    // Component 0 is Sub, so its two piping routes are appended to the three entries: 3 + 2 = 5.
    EXPECT_EQ(cache(), (std::vector<int>{moRoutePiping, moRoutePiping, moRouteTubing, moRoutePiping, moRoutePiping}));
    refreshRouteTypeCache(nullptr, 1);
    // Refreshing with the clear flag drops the appended entries, back to three.
    EXPECT_EQ(cache(), (std::vector<int>{moRoutePiping, moRoutePiping, moRouteTubing}));

    // A route sub-assembly open on its own gives its own type only.
    open(L"C:\\plant\\cable.qmlasm");
    refreshRouteTypeCache(nullptr, 1);
    EXPECT_EQ(cache(), (std::vector<int>{moRouteElectrical}));
    // A part active: nothing.
    writePart(L"C:\\plant\\bracket.qmlprt");
    open(L"C:\\plant\\bracket.qmlprt");
    refreshRouteTypeCache(nullptr, 1);
    EXPECT_TRUE(cache().empty());
}

TEST_F(routeTypeCache, AskingForATypeAndForAny) {
    startHost();
    struct {
        std::vector<int> routes;
        int asked;
        int cached;
    } cases[] = {
        {{}, moRouteAny, 0},
        {{}, moRoutePiping, 0},
        {{moRouteElectrical}, moRouteAny, 1},
        {{moRouteElectrical}, moRouteElectrical, 1},
        {{moRouteElectrical}, moRoutePiping, 0},
        {{moRoutePiping, moRouteTubing}, moRouteTubing, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> comps;
        for (size_t i = 0; i < c.routes.size(); ++i) {
            const std::wstring file = L"r" + std::to_wstring(i) + L"_" + std::to_wstring(c.routes[i]) + L".qmlasm";
            writeRoute(L"C:\\ask\\" + file, c.routes[i]);
            comps.push_back({"R" + std::to_string(i), std::string(file.begin(), file.end())});
        }
        // The loop variable is a reference, so its distance from the array start is the case
        // index; it gives each case a top file of its own, top0 to top5.
        const std::wstring top = L"C:\\ask\\top" + std::to_wstring(&c - cases) + L".qmlasm";
        writeAssembly(top, comps);
        open(top);
        // Clearing matters here, as types left from the previous case would make a later 0 come
        // out as 1.
        refreshRouteTypeCache(nullptr, 1);
        // moRouteAny matches whatever type is cached but still gives 0 for an empty cache, as the
        // first case shows.
        EXPECT_EQ(isRouteTypeCached(c.asked), c.cached) << "asked " << c.asked << " of " << c.routes.size();
    }
}

}  // namespace
