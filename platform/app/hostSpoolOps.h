#pragma once
#include "qmlexport.h"

#include <string>
#include <vector>

// What the host's script asks of the routing library about pipe spools;
// the library installs its implementation when it is loaded.
class QMLAPI hostSpoolOps_c {
public:
    virtual ~hostSpoolOps_c();
    // The route document's spool front on the selection; 1 done, 0 refused.
    virtual int createSpool(const std::string& name, unsigned long colour, const std::vector<std::string>& adjoining,
                            std::string* why) = 0;
    // Dissolves spool folder NAME as one undo step; 1 done, 0 refused.
    virtual int dissolve(const std::string& name, std::string* why) = 0;
    // The right-mouse menu of spool folder NAME, each item logged; 1 shown,
    // 0 refused.
    virtual int popup(const std::string& name, std::string* why) = 0;
    // The route document's edit-or-derive spool front on the selection; 1
    // done, 0 refused.
    virtual int editSpool(std::string* why) = 0;

    static hostSpoolOps_c* installed();
    static void install(hostSpoolOps_c* ops);
};
