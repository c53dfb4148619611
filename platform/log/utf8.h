#pragma once
#include "qmlexport.h"

#include <string>

// Conversions used at the edges of the host (file names, logs, JSON). They
// live on the ground floor so that the event log needs nothing above it.
QMLAPI std::string toUtf8(const std::wstring& w);
QMLAPI std::wstring fromUtf8(const std::string& s);
