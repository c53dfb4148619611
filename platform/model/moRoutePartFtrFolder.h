#pragma once
#include "model/moFtrFolder.h"
#include "routing/moRoutePartFtrFolderInfo.h"

class moModel_c;

// A folder of a tube part's feature tree that holds the tube bodies a route
// made in the part. Its own record keeps the part's data; the bodies keep
// their lengths (moTubeBodyFeature_c).
class QMLAPI moRoutePartFtrFolder_c : public moFtrFolder_c {
    DECLARE_DYNAMIC(moRoutePartFtrFolder_c)
public:
    moRoutePartFtrFolder_c(const CString& name, int featureId) : moFtrFolder_c(name), m_featureId(featureId) {
        m_info.name = name;
    }

    // Unique among the features of the model that holds the folder.
    int getFeatureId() const { return m_featureId; }
    // Copies the folder's record into *out; 0 without out.
    int getFolderInfo(moRoutePartFtrFolderInfo_s* out) const;
    void setFolderInfo(const moRoutePartFtrFolderInfo_s& info) { m_info = info; }

    // The route-part folder of the model (made once, named "Route Parts"),
    // owned by the model; null without a model.
    static moRoutePartFtrFolder_c* ofModel(moModel_c* model);

private:
    int m_featureId;
    moRoutePartFtrFolderInfo_s m_info;
};
