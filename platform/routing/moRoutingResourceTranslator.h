#pragma once
#include "afx/CString.h"

#include <map>
#include <string>

class moModel_c;
class moBaseConfiguration_c;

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
    // Dimension kinds of the reader: a length in metres, a nominal size
    // (its number in inches, answered in metres), a bend radius and a duct
    // section dimension (both metres).
    enum dimensionKind_e { kindLength = 0, kindNominalSize = 3, kindBendRadius = 8, kindSection = 37 };
    // The value of a library part's dimension by its number (1 inner and 2
    // outer diameter, 4 nominal size, 10 bend radius, 35 width and 36 height
    // of a duct section) read from a configuration's custom properties; 0
    // when the dimension is not there or not a number of its kind.
    static int getValueOfDimension(const std::map<std::wstring, std::wstring>& props, int dimension, int kind,
                                   double* value);
    // The same read of a part's configuration: its own custom properties,
    // else the part's (a configuration shows the part's value of a
    // dimension it does not change).
    static int getValueOfDimension(const moBaseConfiguration_c& config, int dimension, int kind, double* value);
    // The routing string kind of a feature's name (the string, or the string
    // followed by a number) and that number ("CPoint1": 58 and "1"); 0 when
    // the name is no routing string of the set.
    static int findRoutingStringEnumAndSequenceString(const CString& name, int* kind, CString* sequence);
    // The full name of the dimension of kind dimKind on the feature of kind
    // featureKind with that sequence ("Diameter@CPoint1"); empty when the set
    // lacks either string. Names do not change between configurations here.
    static CString getCorrespondingString(int dimKind, int featureKind, const CString& sequence);
};
