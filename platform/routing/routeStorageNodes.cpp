#include "routing/routeStorageNodes.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"

#include <set>

namespace {
constexpr int kMaxDepth = 32;

// Whether `key` is a route stream kept in a node: what else a document keeps
// is its own. Its node ends at the answer's slash.
bool routeStreamKey(const std::wstring& key, size_t* slash) {
    *slash = key.rfind(L'/');
    return *slash != std::wstring::npos && key.compare(*slash + 1, 10, L"Electrical") == 0;
}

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
        size_t slash = 0;
        if (!routeStreamKey(it->first, &slash) || nodes.count(it->first.substr(0, slash + 1))) {
            ++it;
            continue;
        }
        it = streams->erase(it);
        ++dropped;
    }
    return dropped;
}

namespace {
// The node of `comp` below `assembly`, with its closing slash; empty when
// the component is not there.
std::wstring nodeOfComponent(moModel_c* assembly, const moComponent_c* comp) {
    std::wstring found;
    std::set<const moModel_c*> seen;
    walk(assembly, L"", &seen, 0, [&](moComponent_c* c, moModel_c*, const std::wstring& node) {
        if (c == comp && found.empty()) found = node + L"/";
    });
    return found;
}
}  // namespace

int takeNodeStreamsOf(moModel_c* assembly, const moComponent_c* comp, std::map<std::wstring, std::string>* streams,
                      std::map<std::wstring, std::string>* taken) {
    if (!assembly || !comp || !streams || !taken) return 0;
    const std::wstring node = nodeOfComponent(assembly, comp);
    if (node.empty()) return 0;
    int moved = 0;
    for (auto it = streams->lower_bound(node); it != streams->end() && it->first.compare(0, node.size(), node) == 0;) {
        size_t slash = 0;
        // The node's route streams and those of routes below it (a skid's
        // harnesses go with the skid).
        if (!routeStreamKey(it->first, &slash)) {
            ++it;
            continue;
        }
        (*taken)[it->first.substr(node.size())] = std::move(it->second);
        it = streams->erase(it);
        ++moved;
    }
    return moved;
}

int putNodeStreamsOf(moModel_c* assembly, const moComponent_c* comp, std::map<std::wstring, std::string>* streams,
                     const std::map<std::wstring, std::string>& taken) {
    if (!assembly || !comp || !streams || taken.empty()) return 0;
    const std::wstring node = nodeOfComponent(assembly, comp);
    if (node.empty()) return 0;
    // A stream already under the node is a live component's own: it is kept.
    int put = 0;
    for (const auto& [name, bytes] : taken) put += streams->emplace(node + name, bytes).second;
    return put;
}

namespace {
// Whether `key` is a route stream the node of `prefix` (the node with its
// slash; empty for the document's own level) holds itself: a route node
// holds no nodes below it.
bool ownRouteStream(const std::wstring& key, const std::wstring& prefix) {
    return key.compare(0, prefix.size(), prefix) == 0 && key.find(L'/', prefix.size()) == std::wstring::npos &&
           key.compare(prefix.size(), 10, L"Electrical") == 0;
}

std::wstring prefixOf(const std::wstring& node) {
    return node.empty() ? node : node + L"/";
}
}  // namespace

std::map<std::wstring, std::string> routeStreamsOfNode(const std::map<std::wstring, std::string>& streams,
                                                       const std::wstring& node) {
    std::map<std::wstring, std::string> own;
    const std::wstring prefix = prefixOf(node);
    for (auto it = streams.lower_bound(prefix); it != streams.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        if (ownRouteStream(it->first, prefix)) own.emplace(it->first.substr(prefix.size()), it->second);
    return own;
}

bool setRouteStreamsOfNode(std::map<std::wstring, std::string>* streams, const std::wstring& node,
                           const std::map<std::wstring, std::string>& own) {
    if (!streams || routeStreamsOfNode(*streams, node) == own) return false;
    const std::wstring prefix = prefixOf(node);
    for (auto it = streams->lower_bound(prefix);
         it != streams->end() && it->first.compare(0, prefix.size(), prefix) == 0;)
        it = ownRouteStream(it->first, prefix) ? streams->erase(it) : std::next(it);
    for (const auto& [name, bytes] : own) (*streams)[prefix + name] = bytes;
    return true;
}
