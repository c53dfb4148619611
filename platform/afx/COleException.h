#pragma once
#include "com/comBase.h"

// An automation failure raised by the class library. Thrown by pointer; the
// catcher frees it with Delete.
class QMLAPI COleException {
public:
    explicit COleException(HRESULT sc) : m_sc(sc) {}
    virtual ~COleException() = default;
    COleException(const COleException&) = delete;
    COleException& operator=(const COleException&) = delete;
    void Delete() { delete this; }

    HRESULT m_sc;
};

[[noreturn]] inline void AfxThrowOleException(HRESULT sc) {
    throw new COleException(sc);
}
