#pragma once
#include "pagedata/builderOwnedClosure.h"

class moRoutingSpoolFolder;

// The closure of the spool page (55007); it lives on its builder's stack, so
// the page reads it during the loader call only.
class editSpoolClosure_c : public builderOwnedClosure_c {
public:
    explicit editSpoolClosure_c(moRoutingSpoolFolder* folder) : m_spoolFolder(folder) {}
    moRoutingSpoolFolder* m_spoolFolder;
};
