#pragma once
#include "afx/CString.h"

#include <memory>

class moModel_c;

// File names and library reads shared by the custom elbow dialog and the
// custom-elbow maker.
namespace custElbowFiles {
// The part extension with its dot (".qmlprt").
CString partExtension();
// A typed library file name with the part extension: a name without it
// (or with another) becomes folder, name without extension, extension.
CString normaliseLibraryName(const CString& typed);
// A typed local file name with the part extension: the whole file name
// (whatever extension it has, ".txt" say) gets the part extension after it.
CString normaliseLocalName(const CString& typed);
// A relative library name under the routing library folder.
CString absoluteLibraryPath(const CString& name);
// A part file read as a model of its own (no document is opened); null
// when it does not read as a part.
std::unique_ptr<moModel_c> loadPartModel(const CString& path);
// The identifier of a configuration: the value of the identifier parameter
// of the part's first connection point in it; 1 when not empty.
int configurationIdentifier(const moModel_c* model, const CString& config, CString* value);
// The file exists.
int exists(const CString& path);
// A copy cut from a larger library elbow to `angle` (radians) is a part of
// its own: its configuration's description and item code name the angle
// it was cut to, and its mass is the full elbow's in proportion to that
// angle. The figures are taken from the library elbow each time, so a
// copy cut again is not scaled twice. Answers 1 when the copy changed.
int describeCut(moModel_c* copy, const CString& libraryFile, double angle);
}  // namespace custElbowFiles
