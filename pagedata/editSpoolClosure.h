#pragma once
#include "pagedata/builderOwnedClosure.h"

class moRoutingSpoolFolder_c;

// The closure of the spool page (55007); it lives on its builder's stack, so
// the page reads it during the loader call only.
class editSpoolClosure_c : public builderOwnedClosure_c {
public:
    explicit editSpoolClosure_c(moRoutingSpoolFolder_c* folder) : m_spoolFolder(folder) {}
    moRoutingSpoolFolder_c* m_spoolFolder;
};
