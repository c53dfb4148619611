/*
 * Records, per document, what its feature tree, end-tag items and configuration list last showed,
 * and how often its graphics were refreshed. buildTree and buildConfigurationList read the
 * document's model and replace the stored lists, deleteFeatureItem edits them in place, and the
 * getters answer copies, empty for a document not yet built. The lists do not follow later changes
 * of the model. The maps are keyed by the document's address, so forget has to run when a document
 * closes, or a new one at that address would inherit its entries.
 */
#include "ui/uiBrowserMgr.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <map>

namespace {
std::map<const uiModelDoc_c*, std::vector<std::wstring>>& trees() {
    // Never destroyed, so a document that closes while the program's statics go down can still
    // call forget.
    static auto* t = new std::map<const uiModelDoc_c*, std::vector<std::wstring>>;
    return *t;
}
// The folders whose end-tag item each tree shows.
std::map<const uiModelDoc_c*, std::vector<std::wstring>>& endTags() {
    static auto* t = new std::map<const uiModelDoc_c*, std::vector<std::wstring>>;
    return *t;
}
std::map<const uiModelDoc_c*, std::vector<std::wstring>>& configurationLists() {
    static auto* t = new std::map<const uiModelDoc_c*, std::vector<std::wstring>>;
    return *t;
}
}  // namespace

std::vector<std::wstring> uiBrowserMgr_c::treeOf(const uiModelDoc_c* doc) {
    auto it = trees().find(doc);
    return it == trees().end() ? std::vector<std::wstring>() : it->second;
}

std::vector<std::wstring> uiBrowserMgr_c::endTagsOf(const uiModelDoc_c* doc) {
    auto it = endTags().find(doc);
    return it == endTags().end() ? std::vector<std::wstring>() : it->second;
}

void uiBrowserMgr_c::deleteFeatureItem(uiModelDoc_c* doc, const std::wstring& name, int, int withEndTag, int) {
    if (!doc) return;
    // Takes out the first item of that name; a second item with the same name stays. A document or
    // name not found changes nothing, though the log line is written all the same.
    auto take = [&](std::map<const uiModelDoc_c*, std::vector<std::wstring>>& items) {
        if (auto it = items.find(doc); it != items.end())
            if (auto item = std::find(it->second.begin(), it->second.end(), name); item != it->second.end())
                it->second.erase(item);
    };
    take(trees());
    hostLogLine("feature tree item deleted " + toUtf8(name));
    if (!withEndTag) return;
    take(endTags());
    hostLogLine("feature tree item deleted " + toUtf8(name) + " end tag");
}

namespace {
std::map<const uiModelDoc_c*, int>& graphicsRefreshes() {
    static auto* counts = new std::map<const uiModelDoc_c*, int>;  // never destroyed
    return *counts;
}
}  // namespace

void uiBrowserMgr_c::forget(const uiModelDoc_c* doc) {
    graphicsRefreshes().erase(doc);
    trees().erase(doc);
    endTags().erase(doc);
    configurationLists().erase(doc);
}

void uiBrowserMgr_c::buildConfigurationList(uiModelDoc_c* doc) {
    if (!doc) return;
    std::vector<std::wstring> names;
    // A document without a model or configuration manager still gets an entry, an empty list.
    if (moModel_c* m = doc->getModel(); m && m->configurationMgr()) {
        std::vector<CString> list;
        m->configurationMgr()->getConfigurationsList(0, 0, &list);
        for (const CString& n : list) names.push_back(n.str());
    }
    configurationLists()[doc] = std::move(names);
    hostLogLine("configuration list built " + toUtf8(doc->GetTitle().str()));
}

std::vector<std::wstring> uiBrowserMgr_c::configurationListOf(const uiModelDoc_c* doc) {
    auto it = configurationLists().find(doc);
    return it == configurationLists().end() ? std::vector<std::wstring>() : it->second;
}

void uiBrowserMgr_c::buildTree(uiModelDoc_c* doc, void*, int, int, bool) {
    if (!doc) return;
    std::vector<std::wstring> tree, tags;
    if (moModel_c* m = doc->getModel()) {
        for (moFtrFolder_c* f : m->getFeatureFolders())
            if (f->hasEndTag()) tags.push_back(f->getName().str());
        // Each folder where it sits among the components; one never placed
        // heads the tree.
        const std::vector<moComponent_c*>& comps = m->getComponents();
        // Lists the folders whose position is `at`; the call for the end also takes those placed
        // beyond the last component. With components A, B, C, a folder at 1 gives A, folder, B, C,
        // and one at 5 follows C.
        auto foldersAt = [&](int at) {
            for (moFtrFolder_c* f : m->getFeatureFolders()) {
                const int p = f->getTreePosition();
                if (p == at || (at == static_cast<int>(comps.size()) && p > at)) tree.push_back(f->getName().str());
            }
        };
        foldersAt(-1);
        for (size_t i = 0; i < comps.size(); ++i) {
            foldersAt(static_cast<int>(i));
            tree.push_back(comps[i]->name().str());
        }
        foldersAt(static_cast<int>(comps.size()));
    }
    trees()[doc] = std::move(tree);
    endTags()[doc] = std::move(tags);
    hostLogLine("feature tree rebuilt " + toUtf8(doc->GetTitle().str()));
}

void QmlGrModelRefresh(uiModelDoc_c* doc) {
    if (!doc) return;
    ++graphicsRefreshes()[doc];
    hostLogLine("graphics refreshed " + toUtf8(doc->GetTitle().str()));
}

int QmlGrModelRefreshCount(const uiModelDoc_c* doc) {
    auto it = graphicsRefreshes().find(doc);
    return it == graphicsRefreshes().end() ? 0 : it->second;
}
