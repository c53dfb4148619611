#pragma once
#include "afx/CString.h"

class moModel_c;

// The host's routing language set: the names that routing gives features
// of library parts, by routing string id, in the host's language.
class QMLAPI moRoutingResourceTranslator_c {
public:
    // The routing string of an id; empty for an id the set does not have.
    static CString getString(int id);
    // 1 when the name is the routing string of the id, or that string
    // followed by a number ("Alignment1"), in any case.
    static int matchString(const CString& name, int id);
    // The value of the dimension named by routing string dimId in the
    // part's profile feature named by routing string featureId, in the
    // configuration (its own value when the configuration gives none); the
    // last matching feature that has the dimension wins. 1 and *value set
    // when found.
    static int getValueOfDimension(const moModel_c* model, const CString& config, int dimId, int featureId,
                                   double* value);
};
