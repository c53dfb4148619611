#pragma once
#include "pagedata/builderOwnedClosure.h"
#include "routing/moRoutePartFtrFolderInfo.h"

// The closure of the tube-properties page (44079): its own copy of what the
// host knows of the selected folder or tube body. The command that built it
// frees it when the loader returns.
class tubePropertiesClosure_c : public builderOwnedClosure_c {
public:
    explicit tubePropertiesClosure_c(const moRoutePartFtrFolderInfo_s& info) : m_info(info) {}
    moRoutePartFtrFolderInfo_s m_info;
};
