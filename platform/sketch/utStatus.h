#pragma once
#include "qmlexport.h"

// Outcome of a host geometry operation: 0 is success, any other code says
// why it failed.
class utStatus_c {
public:
    enum code_e { ok = 0, failed = 1, tooShort = 2, badInput = 3 };
    utStatus_c(int code = ok) : m_code(code) {}
    utStatus_c(int code, int msgId) : m_code(code), m_msgId(msgId) {}
    int isOk() const { return m_code == ok ? 1 : 0; }
    int code() const { return m_code; }
    // The string id of the message that says why (0 none); a failed check
    // leaves it for its caller to show, a later message replacing an earlier.
    int getMsgId() const { return m_msgId; }
    void setMsg(int id) { m_msgId = id; }
    // Clears the status to the code and drops its message.
    void resetError(int code) {
        m_code = code;
        m_msgId = 0;
    }

private:
    int m_code;
    int m_msgId = 0;
};
