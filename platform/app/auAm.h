#pragma once
#include "afx/CString.h"

// The host's automation notifications to API clients. A client may answer
// the file-name prompt of a new document with a name of its own.
class QMLAPI auAm_c {
public:
    // Null unless a client is connected (setConnected).
    static auAm_c* get();
    static void setConnected(int connected);
    // 1 when a client supplied a name (read with getApiUserPromptedFilename).
    // Logs "automation prompt for file name <path>".
    int PromptForFilenameNotify(int, const CString& proposedPath, int docType, int);
    CString getApiUserPromptedFilename() const { return m_prompted; }
    void resetApiUserPromptedFilename() { m_prompted = CString(); }
    // What the client answers to the next prompt ("" cancels; unset: the
    // client leaves the prompt to the host).
    void setClientAnswer(const CString& name) {
        m_answer = name;
        m_hasAnswer = 1;
    }

private:
    CString m_prompted;
    CString m_answer;
    int m_hasAnswer = 0;
};
