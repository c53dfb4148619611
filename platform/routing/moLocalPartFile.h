#pragma once
#include "afx/CString.h"

#include <vector>

class moModel_c;

// The values routing writes into a local part file it made from a library
// part.
class QMLAPI moLocalPartFile_c {
public:
    // Sets a custom property of the part's active configuration and writes
    // the file again; 1 when written.
    static int setConfigValue(const CString& path, const CString& name, const CString& value);
    // A pipe's cut length as its part file holds it ("Length", metres).
    static CString lengthText(double metres);
    // Writes a pipe's cut length unless the file already holds it; 1 when
    // the file holds it afterwards.
    static int setLength(const CString& path, double metres);
    // Writes the part as the session now has it (a tube's centre line and
    // bodies a rebuild drew again) unless the file already holds it; 1 when
    // the file holds it afterwards.
    static int writeModel(const CString& path, moModel_c* part);
    // The "Length" the file's active configuration holds; empty when none.
    static CString fileLength(const CString& path);
    // The cut length the part open in the session reads (its active
    // configuration's, else the part's own), which its mass follows.
    static CString modelLength(const moModel_c* part);
    static void setModelLength(moModel_c* part, const CString& text);

    // A part file a rebuild writes during a session holds lengths of a route
    // nobody saved yet. The bytes each file held when the session first wrote
    // it (since it was opened or last saved) are kept: a save makes the
    // files of its parts its own, and what no save took is put back when the
    // document is closed unsaved (the files no document still open uses),
    // or, with no document named, all of them. Answers the files put back.
    static void keepPartFilesOf(moModel_c* savedModel);
    // The session wrote the file since it was opened or last saved.
    static bool writtenSinceSaved(const CString& path);
    static std::vector<CString> restoreUnsavedPartFiles(moModel_c* closed, const std::vector<moModel_c*>& stillOpen);
};
