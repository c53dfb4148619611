#pragma once
#include "afx/CString.h"
#include "ui/uoFtrFolderMenu.h"
#include "ui/uoSelFtrFolder.h"
#include "ui/uoSelectedObj.h"

#include <memory>
#include <vector>

class moChainComponent_c;
class moComponent_c;
class su_CArchive;
class moModel_c;
class moRoutingSpoolFolder_c;
class uiBaseView_c;
class uiModelDoc_c;
class uiSelResult_c;
class uiUndoObject_c;

// A picked spool folder: the selection object of selection type 233
// ("ROUTINGSPOOLFOLDER"). It offers editing the spool in the right-mouse
// menu, dissolves the folder (its members go back into the standard
// folders) and makes the undo step of such a change.
class QMLAPI uoSelRoutingSpool_c : public uoSelFtrFolder_c {
    DECLARE_DYNCREATE(uoSelRoutingSpool_c)
public:
    static constexpr int kSelType = 233;
    static constexpr const wchar_t* kVisibleStr = L"ROUTINGSPOOLFOLDER";
    // The pending command of a dissolve: the host's.
    static constexpr int kDissolveCommand = uoFtrFolderMenu_c::kCmdDissolveFolder;

    uoSelRoutingSpool_c(uiModelDoc_c* doc, moRoutingSpoolFolder_c* folder);
    // The object an archive or the host's selection framework makes before
    // it is given a folder: the document and the copied object are not
    // taken, and assigning changes nothing.
    uoSelRoutingSpool_c();
    explicit uoSelRoutingSpool_c(uiModelDoc_c* doc);
    uoSelRoutingSpool_c(const uoSelRoutingSpool_c& other);
    uoSelRoutingSpool_c& operator=(const uoSelRoutingSpool_c& other);
    static CRuntimeClass* GetThisClass() { return RUNTIME_CLASS(uoSelRoutingSpool_c); }

    int isRoutingSpool() const { return 1; }
    int iSelType() const { return kSelType; }
    CString iUserVisibleStr() const { return kVisibleStr; }
    moRoutingSpoolFolder_c* getFeature() const;

    // The undo step of the pending command, kept as the current undo
    // object: for a dissolve, a spool folder step named "<name> <folder>"
    // that holds the folder step every folder command makes; for any other
    // command, that folder step alone.
    uiUndoObject_c* createUndoObject(const CString& name) override;
    // The right-mouse menu's items (command id and text): the host's items
    // of every folder, then the edit-spool item while the spool's route can
    // be edited (not for a folder of features). Each item is logged as
    // "popup item ID TEXT". Answers what the host's items answered.
    int doPopup(std::vector<std::pair<int, CString>>* items);
    // Every member goes back into a standard folder and the folder goes;
    // logged as "folder dissolved NAME". Answers 1.
    int dissolveSpoolFolder();
    // Files the component into the standard folder of its kind (1
    // components, 2 equipment), made once and found in any case.
    void addComponentToFolder(moComponent_c* comp, int kind);

    // Members are highlighted in the spool's colour; 0 without a folder.
    unsigned long getHighlightColor() const;
    // Each member of the folder is selected in the document, picked through
    // its occurrence in the document's model (a component item in the
    // spool's colour, in the view, its locale the member's chain), after the
    // view is redrawn; the items are the members' selection objects, with
    // the bill-of-materials flags when the spool has them. Nothing without
    // a document; members already selected this way are selected once; a
    // member the model holds no occurrence of is left out.
    void highlightMembers(uiBaseView_c* view, int state);
    // Takes the members' selection objects out of the document's selection.
    void deselectMembers();
    // Takes what the pick found (its view and the component it was made
    // through); a spool picked while the document holds an item of the
    // stand-alone selection type has no parent selection.
    void initFromSelResult(const uiSelResult_c& result);
    // The selection object the spool was picked as part of, or null (not
    // owned).
    uoSelectedObj_c* getParentSelObj() const { return m_parent; }
    void setParentSelObj(uoSelectedObj_c* parent) { m_parent = parent; }
    // A spool listed for a bill of materials: its members are chained below
    // its own locale and carry the bill-of-materials flags.
    int isCreatedByBom() const { return m_createdByBom; }
    void setCreatedByBom(int on) { m_createdByBom = on ? 1 : 0; }
    // The occurrence of a member as the document's model holds it (a chain
    // from that model down to the member), a new object; null when the
    // model holds no occurrence of it. A spool listed for a bill of
    // materials adds the member to its own locale's chain.
    std::unique_ptr<moChainComponent_c> memberChain(moComponent_c* member) const;

    // The selection type's entry in the host's registry, made when the
    // library is loaded and taken out when it goes.
    static void registerSelType();
    static void unregisterSelType();

private:
    uoSelectedObj_c* m_parent = nullptr;
    int m_createdByBom = 0;
    std::vector<uoSelectedObj_c*> memberSelections;  // not owned
};

// The object stores nothing of its own: an archive holds only its class.
// Reading gives null (and the archive's error) for anything else.
QMLAPI su_CArchive& operator>>(su_CArchive& ar, uoSelRoutingSpool_c*& obj);
QMLAPI su_CArchive& operator<<(su_CArchive& ar, const uoSelRoutingSpool_c* obj);
