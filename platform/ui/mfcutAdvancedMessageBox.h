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

// A question a library declares for as long as it is loaded: its key, the
// answer it takes while the person has stored none, and its message. The
// host lists the declared questions (to show or reset them); the answer
// stored under the key, when there is one, is the variable's value.
class QMLAPI mfcutDontAskAgainVariable_c {
public:
    mfcutDontAskAgainVariable_c(const CString& key, int defaultAnswer, int stringId);
    ~mfcutDontAskAgainVariable_c();
    mfcutDontAskAgainVariable_c(const mfcutDontAskAgainVariable_c&) = delete;
    mfcutDontAskAgainVariable_c& operator=(const mfcutDontAskAgainVariable_c&) = delete;

    const CString& key() const { return m_key; }
    int defaultAnswer() const { return m_default; }
    int messageId() const { return m_id; }
    // The stored answer, else the default.
    int value() const;
    // The variable declared under the key now; null when none is.
    static const mfcutDontAskAgainVariable_c* declared(const CString& key);

private:
    CString m_key;
    int m_default;
    int m_id;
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
