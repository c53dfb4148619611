#pragma once
#include "model/moFeature.h"
#include "routing/moRoutePartFtrFolderInfo.h"

class moModel_c;
class moRoutePartFtrFolder_c;

// One body of a multibody tube part, filed in the part's route-part folder:
// the feature tree's item for a tube a route laid in the part. It keeps the
// body's record (its length as total).
class QMLAPI moTubeBodyFeature_c : public moFeature_c {
    DECLARE_DYNAMIC(moTubeBodyFeature_c)
public:
    moTubeBodyFeature_c(const CString& name, int featureId, moRoutePartFtrFolder_c* folder)
        : moFeature_c(name, nullptr), m_featureId(featureId), m_folder(folder) {
        m_info.name = name;
    }

    int getFeatureId() const { return m_featureId; }
    // The folder the body is filed in (not owned), null when none.
    moRoutePartFtrFolder_c* getOwningFolder() const { return m_folder; }
    void setOwningFolder(moRoutePartFtrFolder_c* f) { m_folder = f; }
    // Copies the body's record into *out; 0 without out.
    int getTubePropertiesInfo(moRoutePartFtrFolderInfo_s* out) const;
    void setTubePropertiesInfo(const moRoutePartFtrFolderInfo_s& info) { m_info = info; }

    // Files a body of that record's name into the model's route-part folder,
    // or brings the record of the body of that name (no case) up to date;
    // the model owns the body. Null without a model or a name.
    static moTubeBodyFeature_c* fileBody(moModel_c* model, const moRoutePartFtrFolderInfo_s& info);
    // Takes the body of that name (no case) out of the model and frees it;
    // 1 when there was one.
    static int unfileBody(moModel_c* model, const CString& name);

private:
    int m_featureId;
    moRoutePartFtrFolder_c* m_folder;
    moRoutePartFtrFolderInfo_s m_info;
};
