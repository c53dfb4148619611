#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

#include <vector>

class moFabricatedRoute_c;

namespace Quellmarin::Routing::Errors {

class ABaseError;

// The host's error manager of one route model: it keeps the route's error
// records (owned). A route model holds one registered manager.
class QMLAPI baseRouteErrorManager : public CObject {
    DECLARE_DYNAMIC(baseRouteErrorManager)
public:
    explicit baseRouteErrorManager(moFabricatedRoute_c* route = nullptr) : m_route(route) {}
    ~baseRouteErrorManager() override;
    baseRouteErrorManager(const baseRouteErrorManager&) = delete;
    baseRouteErrorManager& operator=(const baseRouteErrorManager&) = delete;

    moFabricatedRoute_c* route() const { return m_route; }

    // The error system of the host is switched off for this route.
    virtual int isErrorSystemDisabled() const { return ABaseErrorDisabled(); }
    // The manager is the host's plain one, which the routing library wraps
    // in its own manager before it shows anything (the host's answers yes).
    virtual int needsRoutingManager() const { return 1; }
    // Rebuilds the error display of the route (host work).
    virtual void updateErrorGraph();
    // The route's sketch changed under the property map (an undone sketch
    // step); a manager that reads the map brings it up to date first.
    virtual void updateErrorGraphAfterMapUpdate();

    // While suspended the route's error callouts are not drawn; the errors
    // still follow the route.
    virtual void suspendErrorProcessing(int suspend) { m_suspended = suspend ? 1 : 0; }
    int isErrorSystemSuspended() const { return m_suspended; }

    // The host's reset of the route's errors: its records go. A manager
    // that keeps errors of its own drops them too.
    virtual void resetErrorList() { clearErrorList(); }
    // Records, in order (owned).
    const std::vector<ABaseError*>& errors() const { return m_errors; }
    // Every error the manager lists: its records, then those a manager
    // keeps of its own (by the entity or segment each names).
    virtual void listedErrors(std::vector<const ABaseError*>* out) const;
    // Does the manager list the error?
    int listsError(const ABaseError* e) const;
    // What the listed error names that the route no longer has (its line,
    // bend, point or segment); empty when the route still has it, and for
    // a record that names nothing.
    virtual CString missingCause(const ABaseError* e) const;
    void addError(ABaseError* e);
    void clearErrorList();
    // Moves the records of another manager to this one.
    void takeRecordsFrom(baseRouteErrorManager& other);
    int graphUpdates() const { return m_graphUpdates; }

private:
    static int ABaseErrorDisabled();
    moFabricatedRoute_c* m_route;
    std::vector<ABaseError*> m_errors;
    int m_graphUpdates = 0;
    int m_suspended = 0;
};

}  // namespace Quellmarin::Routing::Errors
