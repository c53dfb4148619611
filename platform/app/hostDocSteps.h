#pragma once
#include "qmlexport.h"

#include <string>

// Document steps of the headless host's scripts: saving, rebuilding the
// route being edited and a look at the files in a folder. Each answers 1
// when done, else 0 with the reason in *why.
class QMLAPI hostDocSteps_c {
public:
    // Saves the active document under its own path (an assembly with its
    // route sub-assemblies), or a copy of it under path when one is given.
    static int save(const std::string& path, std::string* why);
    // Rebuilds the route being edited in the top assembly (the route
    // document's updateFabRoute hook); logged as "route rebuilt".
    static int rebuild(std::string* why);
    // Logs the files that match a Windows path whose last part may hold
    // "*" and "?": "files <pattern>: <n>", then "file <path> <size> bytes"
    // for each, in name order.
    // Writes the piping component file of the route being edited in the
    // top assembly into the folder of path (in millimetres); logged as "pcf
    // status <n>". Done only when the status is 0.
    static int pipeOutputs(const std::string& path, std::string* why);
    // With digests each file line ends in " digest <hex>" of its bytes.
    static int listFiles(const std::string& pattern, std::string* why, bool digests = false);
};
