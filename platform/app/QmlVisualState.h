#pragma once
#include "afx/CString.h"
#include "model/moRoutingSpoolFolder.h"
#include "qmlexport.h"
#include "routing/moRoutePartFtrFolderInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class moBaseRouteProperty_c;
class moComponent_c;
class moConfigurationMgr_c;
class moFtrFolder_c;
class moModel_c;

// A model's feature folders as they were when the snapshot was taken: each
// folder's kind, name, place in the tree, members (components and features)
// and, for a spool folder, its lists and colours, for a route-part folder
// its record; and the order of the model's components, which a new spool
// may have changed. Undone or redone, the model's folders are those again,
// in that order, every member names its spool folder (or none), and the
// components the model still holds are in that order again.
class QMLAPI QmlVisualSnapshot_c {
public:
    explicit QmlVisualSnapshot_c(moModel_c* model);
    ~QmlVisualSnapshot_c();
    QmlVisualSnapshot_c(const QmlVisualSnapshot_c&) = delete;
    QmlVisualSnapshot_c& operator=(const QmlVisualSnapshot_c&) = delete;
    // Both put the folders back; logged as "visual state snapshot undone"
    // and "... redone". Answer 1, 0 without a model. A spool's segments are
    // held by their map and id: those of a route property an undo has just
    // put back as a new object are found again; those gone are left out.
    int undo();
    int redo();
    // The model's folders are now as in the snapshot.
    bool sameAsNow() const;

private:
    void restore();
    // The held components that still exist, each the object it was when
    // taken: a rebuild frees the parts it takes away, so a held pointer is
    // never reached through until its serial finds it again.
    std::vector<moComponent_c*> living(const std::vector<moComponent_c*>& held) const;
    struct folder_s {
        moFtrFolder_c* folder = nullptr;  // the live folder, while it exists
        bool spool = false;
        bool routePart = false;
        int featureId = 0;  // of a route-part folder
        moRoutePartFtrFolderInfo_s info;
        int endTag = 1;
        int treePosition = -1;
        CString name;
        std::vector<CString> features;
        std::vector<moComponent_c*> members, spoolComponents, adjoining;
        std::vector<moSpoolSegmentRef_s> segments;
        unsigned long color = 0xffffff, adjoiningColor = 0xffffff;
    };
    moModel_c* m_model;
    std::vector<folder_s> m_folders;
    std::vector<moComponent_c*> m_order;
    std::map<const moComponent_c*, std::uint64_t> m_serials;  // of every held member
};

// The feature tree's control as the visual-state service tells it about
// changed items; each notification is logged.
class QMLAPI QmlVisualTree_c {
public:
    // "tree CONFIG items NAME, NAME"
    void itemsChanged(const CString& configuration, const std::vector<CString>& names);
    // "tree CONFIG refreshed"
    void refresh(const CString& configuration);
};

// The host's visual state of the feature tree, per configuration: the
// display items in tree order, each shown or hidden. The spool command and
// the spool folder object ask it for a position, a new folder item, a
// rename, an update, a visibility change and snapshots for their undo
// steps. Every request is logged as "visual state [CONFIG] ...".
class QMLAPI QmlVisualState_c {
public:
    // The item a new one goes after: its text and position (-1 and an empty
    // text while the configuration has none). The flag is the host's; 1
    // asks again after a change. Answers 1.
    int positionQuery(const CString& configuration, CString* text, int* position, int flag);
    // A folder item NAME after position (-1: first). Answers 1, or 0 for an
    // empty name or while a test refuses folders (setFolderAnswer).
    int folderRequest(const CString& configuration, const CString& name, int, int, int position, int, int);
    // Renames item OLD; 0 when there is none.
    int renameRequest(const CString& configuration, const CString& oldName, const CString& newName);
    // Shows (1) or hides (0) item NAME; 0 when there is none.
    int showRequest(const CString& configuration, const CString& name, int shown);
    // The item's display is brought up to date; 0 when there is none.
    int updateRequest(const CString& configuration, const CString& text, int, int, int position, int, int);
    // The item of a folder that went: it is taken off; 0 when there is none.
    int visibilityRequest(const CString& configuration, const CString& name, int, int, int position, int, int);
    // Kind 52902: the folders of the model, to be put back by the undo or
    // redo of a folder change. Answers 1 with the snapshot (the caller owns
    // it), 0 for another kind or no model.
    int snapshotRequest(moConfigurationMgr_c* configurations, moModel_c* model, int kind,
                        QmlVisualSnapshot_c** snapshot, int, int);
    QmlVisualTree_c* tree() { return &m_tree; }
    // A new configuration gets its visual state (an empty tree until its
    // items come); logged "visual state CONFIG registered". 0 for an empty
    // name or one registered before.
    int registerConfiguration(const CString& configuration);
    int isRegistered(const CString& configuration) const;

    // The item texts of a configuration, in order (tests).
    std::vector<CString> items(const CString& configuration) const;
    // What folder requests answer (tests set 0).
    void setFolderAnswer(int answer) { m_folderAnswer = answer; }
    // Forgets every configuration's items (a new session).
    void clear() { m_items.clear(); }

    static constexpr int kFolderSnapshot = 52902;

private:
    struct item_s {
        CString text;
        int shown = 1;
    };
    std::vector<item_s>* itemsOf(const CString& configuration);
    item_s* find(const CString& configuration, const CString& text);

    std::map<std::wstring, std::vector<item_s>> m_items;  // by lower-case configuration
    QmlVisualTree_c m_tree;
    int m_folderAnswer = 1;
};
