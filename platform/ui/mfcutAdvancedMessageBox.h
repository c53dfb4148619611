#pragma once
#include "afx/CString.h"

// The host's message box with a "don't ask again" box. The answer comes
// from the message-box responder (play-back: the default button); whether
// the box is ticked from queueTick (play-back: not ticked). A ticked box
// stores the answer under the message's key, for the caller to read back.
class QMLAPI mfcutAdvancedMessageBox_c {
public:
    mfcutAdvancedMessageBox_c(const CString& key, int stringId, unsigned style);
    // The answer; logs "advanced message box <id> answered <n>[ (don't ask again)]".
    int DoModal();
    int isDontAskAgainTicked() const { return m_ticked; }

    // Stored answer of a key; -1 when none.
    static int storedAnswer(const CString& key);
    static void storeAnswer(const CString& key, int answer);
    static void forgetAnswer(const CString& key);
    static void clearStoredAnswers();
    static void queueTick(int ticked);

private:
    CString m_key;
    int m_id;
    unsigned m_style;
    int m_ticked = 0;
};

// The key of the question a save asks before it converts a document that an
// older host saved.
inline constexpr const wchar_t* kAskFileConverted = L"MSG_FILE_CONVERTED3";

// Holds a key's answer while it lives: a box of that key asked meanwhile is
// answered so without being shown. The answer stored before (or none)
// comes back afterwards.
class QMLAPI suLockAnswer_c {
public:
    suLockAnswer_c(const CString& key, int answer);
    ~suLockAnswer_c();
    suLockAnswer_c(const suLockAnswer_c&) = delete;
    suLockAnswer_c& operator=(const suLockAnswer_c&) = delete;

private:
    CString m_key;
    int m_before;
};
