#pragma once
#include "routing/baseRouteErrorManager.h"

class uiAssemblyDoc_c;

namespace Quellmarin::Routing::Errors {

// The routing library's error manager of a route: it takes over the error
// records of the manager it is made from and shows them as callouts in the
// top document.
class QMLAPI rtErrorManager : public baseRouteErrorManager {
    DECLARE_DYNAMIC(rtErrorManager)
public:
    rtErrorManager(baseRouteErrorManager* from, uiAssemblyDoc_c* topDoc);

    int needsRoutingManager() const override { return 0; }
    // 0 shows every error's callout again; non-zero hides them all.
    void setCalloutsHidden(int hidden);
    int areCalloutsHidden() const { return m_hidden; }
    uiAssemblyDoc_c* topDocument() const { return m_top; }

private:
    uiAssemblyDoc_c* m_top;  // not owned
    int m_hidden = 0;
};

}  // namespace Quellmarin::Routing::Errors
