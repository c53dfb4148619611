#pragma once
#include "app/hostSpoolOps.h"

// The routing library's answer to the host script's spool lines.
class QMLAPI spoolScriptOps_c : public hostSpoolOps_c {
public:
    int createSpool(const std::string& name, unsigned long colour, const std::vector<std::string>& adjoining,
                    std::string* why) override;
    int dissolve(const std::string& name, std::string* why) override;
    int popup(const std::string& name, std::string* why) override;
    int editSpool(std::string* why) override;
};
