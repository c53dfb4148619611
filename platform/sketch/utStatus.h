#pragma once
#include "qmlexport.h"

// Outcome of a host geometry operation: 0 is success, any other code says
// why it failed.
class utStatus_c {
public:
    enum code_e { ok = 0, failed = 1, tooShort = 2, badInput = 3 };
    utStatus_c(int code = ok) : m_code(code) {}
    int isOk() const { return m_code == ok ? 1 : 0; }
    int code() const { return m_code; }
    // The message a failed check leaves for its caller to show (a string
    // id; 0 none). A later message replaces an earlier one.
    void setMsg(int id) { m_msg = id; }
    int getMsg() const { return m_msg; }

private:
    int m_code;
    int m_msg = 0;
};
