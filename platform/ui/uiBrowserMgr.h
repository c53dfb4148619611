#pragma once
#include "qmlexport.h"

#include <string>
#include <vector>

class uiModelDoc_c;

// The feature tree of a document: what it lists as last built. A rebuild is
// logged as "feature tree rebuilt <document title>".
class QMLAPI uiBrowserMgr_c {
public:
    // The two pointers and the ints are the host's; the document is the one
    // whose tree is rebuilt (null: nothing happens).
    static void buildTree(uiModelDoc_c* doc, void*, int, int, bool);
    // The tree of the document as last built: the names of its model's
    // components in model order, each folder's name where the folder sits
    // among them (folders never placed first); empty before the first
    // build.
    static std::vector<std::wstring> treeOf(const uiModelDoc_c* doc);
    // The configuration list of the document's tree made again from its
    // model's configurations (after a part the rebuild changed gained one);
    // logged as "configuration list built <document title>".
    static void buildConfigurationList(uiModelDoc_c* doc);
    static std::vector<std::wstring> configurationListOf(const uiModelDoc_c* doc);
    // The folders whose end tag has its own item in the tree as last built
    // (each folder that has an end tag), in the folders' order. The end-tag
    // items close a folder's members and carry no name of their own, so
    // `treeOf` does not list them.
    static std::vector<std::wstring> endTagsOf(const uiModelDoc_c* doc);
    // The item of that name taken out of the document's tree as last built,
    // with the second int non-zero also its end tag's item; logged as
    // "feature tree item deleted <name>" (and "... <name> end tag"). The
    // other ints are the host's.
    static void deleteFeatureItem(uiModelDoc_c* doc, const std::wstring& name, int, int withEndTag, int);
    // The host forgets the tree of a document that closes.
    static void forget(const uiModelDoc_c* doc);
};

// The graphics of a model handed to the session after a change: the
// session's graphics messages for the document are flushed (counted per
// document); logged as "graphics refreshed <document title>".
QMLAPI void QmlGrModelRefresh(uiModelDoc_c* doc);
QMLAPI int QmlGrModelRefreshCount(const uiModelDoc_c* doc);
