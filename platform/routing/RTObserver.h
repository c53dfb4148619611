#pragma once
#include "afx/CObject.h"

namespace Quellmarin::Routing::Observers {

// Observer of a route model: the observer manager calls it back when the
// route model it was registered for goes away.
class QMLAPI RTObserver : public CObject {
    DECLARE_DYNAMIC(RTObserver)
public:
    RTObserver() = default;
    ~RTObserver() override = default;
    // The route model goes away.
    virtual void detachRouteFromDocument() = 0;
    // 1 when the other observer watches for the same party as this one.
    virtual int isSameDocument(const RTObserver* other) const = 0;
};

}  // namespace Quellmarin::Routing::Observers
