#pragma once
#include "ui/uoManipulator.h"

// The proxy that all fixed-length callouts of a document share.
class QMLAPI uiRtLengthManipulatorProxy_c : public uoManipulatorProxy_c {
public:
    uiRtLengthManipulatorProxy_c() = default;
};
