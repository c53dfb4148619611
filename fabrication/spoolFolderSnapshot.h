#pragma once
#include "afx/CString.h"

#include <vector>

class moBaseRouteProperty_c;
class moComponent_c;
class moFtrFolder_c;
class moModel_c;

// The feature folders of a model as they were: each folder's kind, name,
// members and, for a spool folder, its lists and colours. Put back, the
// model's folders are those again, in that order, and every member names
// its spool folder (or none).
class spoolFolderSnapshot_c {
public:
    explicit spoolFolderSnapshot_c(moModel_c* model);
    void restore();

private:
    struct folder_s {
        moFtrFolder_c* folder = nullptr;  // the live folder, while it exists
        bool spool = false;
        CString name;
        std::vector<moComponent_c*> members, spoolComponents, adjoining;
        std::vector<moBaseRouteProperty_c*> segments;
        unsigned long color = 0xffffff, adjoiningColor = 0xffffff;
    };
    moModel_c* m_model;
    std::vector<folder_s> m_folders;
};
