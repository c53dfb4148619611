#pragma once
#include "qmlexport.h"

#include <string>

// What the host's script asks of the routing library about pipe slopes; the
// library installs its implementation when it is loaded.
class QMLAPI hostSlopeOps_c {
public:
    virtual ~hostSlopeOps_c();
    // The route document's slope front on the selection (lines, plane and
    // fixed point), as the slope page adds one. Logs "slope add answered N:
    // TEXT" (TEXT as the command left it); a refusal's message is shown in a
    // message box. 1 when the step ran (whatever the answer), 0 with *why
    // when it could not.
    virtual int addSlope(const std::string& text, int flip, std::string* why) = 0;
    // The slope page's edit of the selected sloped lines; logged alike.
    virtual int editSlope(const std::string& text, int flip, std::string* why) = 0;
    // The remove-slope command on the selected lines.
    virtual int removeSlope(std::string* why) = 0;

    static hostSlopeOps_c* installed();
    static void install(hostSlopeOps_c* ops);
};
