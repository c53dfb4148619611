#pragma once
#include "afx/CString.h"

#include <map>
#include <vector>

// The host's document manager: where new documents come from.
class QMLAPI uiDocManager_c {
public:
    static uiDocManager_c* get();
    // Makes the host's document templates when the part template the
    // preference names is missing: the templates go into the host's
    // template folder and the preference names the new part template.
    // Answers 1 when they were made now, 0 when they were there already or
    // could not be written. Logged as "templates created <folder>".
    int createTemplatesIfRequired(int);
    // The host's own template folder, with a trailing "\".
    static CString templateFolder();
    // In the cloud-connected mode, whether the host's own (local) file
    // dialog serves it.
    void setPCDlgUsedInFenwald(bool used) { m_pcDlgUsed = used; }
    bool getPCDlgUsedInFenwald() const { return m_pcDlgUsed; }
    // The host's simple save dialog of a new document: proposed path, title
    // string id, flags (0x40 in the cloud-connected mode), configuration
    // name and the id of its note. Answered by the scripted file choices
    // (an empty one cancels); play-back takes the proposal. 1 with the
    // path, 0 when cancelled.
    int doSimpleFileDialog(CString* path, int titleId, unsigned flags, const CString& config, int noteId);
    // The cloud-connected mode's file prompt: the chosen files (one per
    // scripted choice taken; none when cancelled), the title string id,
    // its flags and the folder it starts in. 1 when something was chosen.
    int doPromptFileNameMultiple_QmxPB(std::vector<CString>* files, int titleId, unsigned flags, int multiple,
                                       const CString& folder);
    // Brings an old document template up to date: answers 1 with *name the
    // template to use now (name null: the part template preference names
    // it), 0 when there is nothing it can make (the stand-in keeps no old
    // templates; a test may name one that it takes).
    int updateTemplatesFor2000(CString* name, int);
    CString m_updatedTemplate;

private:
    bool m_pcDlgUsed = false;
};

// The host's search rules: folders searched for files of a kind, ";"
// between folders. Kind 9, the document templates: the routing library
// folder, then the host's template folder.
class QMLAPI SearchRules_c {
public:
    static CString getFolders(int kind);
    // The same as the host's search-rule object reads them (the int and
    // flag are the host's): rules written with setFolders first.
    static CString getFolders(int kind, int, bool);
    // Replaces the folders of a kind; logged as "search rules <kind> set
    // <folders>".
    static void setFolders(int kind, const CString& folders);
};
