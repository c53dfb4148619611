#pragma once
#include "routing/moRoutePartFtrFolderInfo.h"
#include "ui/dlgClosure.h"

// The closure of the tube-properties page (44079): its own copy of what the
// host knows of the selected folder or tube body. The command that built it
// frees it when the loader returns.
class tubePropertiesClosure_c : public dlgClosure_c {
public:
    explicit tubePropertiesClosure_c(const moRoutePartFtrFolderInfo_s& info) : m_info(info) {}
    moRoutePartFtrFolderInfo_s m_info;
};
