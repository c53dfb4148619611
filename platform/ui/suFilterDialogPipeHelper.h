#pragma once
#include "ui/suFilterDialogBaseHelper.h"

// The filters of routing part files (elbows and pipes). The list is the
// helper's from here on.
class QMLAPI suFilterDialogPipeHelper : public suFilterDialogBaseHelper {
public:
    suFilterDialogPipeHelper(const CString& name, std::vector<suFilterSpec>* specs, int);
};
