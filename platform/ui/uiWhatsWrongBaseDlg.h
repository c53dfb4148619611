#pragma once
#include "qmlexport.h"

class uiModelDoc_c;

// The host's what's-wrong dialog: a modeless list of what failed in a
// document's last rebuild. It is open on at most one document at a time;
// open and close are the person's (or a test's). Each refresh of its list is
// counted and logged as "what's wrong refreshed <n>".
class QMLAPI uiWhatsWrongBaseDlg_c {
public:
    // The dialog open on the document (uiModelDoc_c::findModelessDlg of the
    // host), or null.
    static uiWhatsWrongBaseDlg_c* findOn(const uiModelDoc_c* doc);
    static void open(const uiModelDoc_c* doc);
    static void close();

    void refresh();
    int refreshes() const { return m_refreshes; }

private:
    const uiModelDoc_c* m_doc = nullptr;
    int m_refreshes = 0;
};

// The host's update engine run after a regeneration: what reports on the
// rebuild (the what's-wrong dialog open on the document) is refreshed. The
// mode and flag are the host's.
class QMLAPI uoUpdateEng_c {
public:
    uoUpdateEng_c(int, int) {}
    void doAfterRegen(const uiModelDoc_c* doc);
};
