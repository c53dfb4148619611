#pragma once
#include "afx/CCmdTarget.h"

// A command target that a document puts into its command routing for a
// plug-in: command messages reach it through its message map.
class QMLAPI messageHandler_c : public CCmdTarget {
    DECLARE_DYNAMIC(messageHandler_c)
public:
    messageHandler_c() = default;
    ~messageHandler_c() override;
};
