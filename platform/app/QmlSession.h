#pragma once
#include "qmlexport.h"

#include <cstdint>
#include <map>

class QmlConduvia_c;
class QmlVisualState_c;
struct IDispatch;

// The host session: one per process. It holds the route-function interface
// that the add-in publishes and the host API's map from ids to objects.
class QMLAPI QmlSession_c {
public:
    static QmlSession_c* get();
    void setQmlConduvia(QmlConduvia_c* c);
    QmlConduvia_c* QmlConduvia() const { return m_conduvia; }
    // Host object of an id of the host API (with a reference added), or null.
    IDispatch* Api(int64_t id);
    // Ids handed out by the host API for its objects.
    void registerApiObject(int64_t id, IDispatch* obj);
    void clearApiObjects();
    // The visual-state service of the feature tree (one per session).
    QmlVisualState_c* QmlVisualState();
    // The route-function library's record of which route segments of a
    // flattened route show their note (0: hidden by the user); segments
    // not in it show theirs.
    std::map<long, long>& annotationVisibility() { return m_annotationVisibility; }

private:
    QmlConduvia_c* m_conduvia = nullptr;
    std::map<long, long> m_annotationVisibility;
};
