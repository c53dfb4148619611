#pragma once
#include "qmlexport.h"

#include <cstdint>
#include <map>

struct IDispatch;
struct IUnknown;

// The route bill-of-materials manager. Op3 and Op7 answer 0 when done.
class QMLAPI IRouteBOMMgr {
public:
    int Op3(IDispatch* document, IUnknown* model);
    int Op7(const wchar_t* first, int a, int b, int c, const wchar_t* second);
    int Op11();
    int Op12();
    int Op13();
    int Op14(bool a, bool b, bool c, int64_t value);
    // Whether the object belongs to the bill of materials under the value.
    bool Op15(IDispatch* object, int64_t value);
    // Sets Op15's answer for one object (all others: the operation's answer, by default true).
    void setFilterAnswer(IDispatch* object, bool passes) { m_filter[object] = passes; }

private:
    std::map<IDispatch*, bool> m_filter;
};

// The library's one manager.
QML_EXTERN_C IRouteBOMMgr* GetRouteBOMMgr();
