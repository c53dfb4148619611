#pragma once
#include "qmlexport.h"

#include <functional>
#include <string>

// Called with each line of the event log as it is added (the host's check
// mode reads a file the moment it is written); an empty one: none.
QMLAPI void setHostLogWatcher(std::function<void(const std::string&)> watcher);
