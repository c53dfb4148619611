#pragma once
#include "app/hostSlopeOps.h"

// The routing library's answer to the host script's slope lines.
class QMLAPI slopeScriptOps_c : public hostSlopeOps_c {
public:
    int addSlope(const std::string& text, int flip, std::string* why) override;
    int editSlope(const std::string& text, int flip, std::string* why) override;
    int removeSlope(std::string* why) override;
};
