#include "routing/routeStorageNodes.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"

#include <set>

namespace {
constexpr int kMaxDepth = 32;

void walk(moModel_c* m, const std::wstring& above, std::set<const moModel_c*>* seen, int depth,
          const std::function<void(moComponent_c*, moModel_c*, const std::wstring&)>& each) {
    if (!m || depth > kMaxDepth) return;
    for (moComponent_c* c : m->getComponents()) {
        const std::wstring node = above + c->name().str();
        moModel_c* sub = c->getModel(0);
        each(c, sub, node);
        if (sub && sub->kind() == moModel_c::kindAssembly && !isRouteAssembly(sub) && seen->insert(sub).second)
            walk(sub, node + L"/", seen, depth + 1, each);
    }
}
}  // namespace

void forEachRouteNode(moModel_c* assembly,
                      const std::function<void(moComponent_c*, moFabricatedRoute_c*, const std::wstring&)>& each) {
    std::set<const moModel_c*> seen;
    walk(assembly, L"", &seen, 0, [&](moComponent_c* c, moModel_c* sub, const std::wstring& node) {
        if (isRouteAssembly(sub)) each(c, routeOfModel(sub), node);
    });
}

std::wstring routeNodeIn(moModel_c* assembly, const moFabricatedRoute_c* route) {
    std::wstring found;
    if (route)
        forEachRouteNode(assembly, [&](moComponent_c*, moFabricatedRoute_c* r, const std::wstring& node) {
            if (r == route && found.empty()) found = node;
        });
    return found;
}

int dropNodesOfGoneComponents(moModel_c* assembly, std::map<std::wstring, std::string>* streams) {
    if (!assembly || !streams) return 0;
    // Every component path below the assembly, unresolved ones too: their
    // streams wait for the component's file to come back.
    std::set<std::wstring> nodes;
    std::set<const moModel_c*> seen;
    walk(assembly, L"", &seen, 0,
         [&](moComponent_c*, moModel_c*, const std::wstring& node) { nodes.insert(node + L"/"); });
    int dropped = 0;
    for (auto it = streams->begin(); it != streams->end();) {
        const size_t slash = it->first.rfind(L'/');
        // Only a route's own streams: what else a document keeps is its own.
        const bool routeStream = slash != std::wstring::npos && it->first.compare(slash + 1, 10, L"Electrical") == 0;
        if (!routeStream || nodes.count(it->first.substr(0, slash + 1))) {
            ++it;
            continue;
        }
        it = streams->erase(it);
        ++dropped;
    }
    return dropped;
}
