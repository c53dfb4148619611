#pragma once
#include "afx/CString.h"

#include <string>

class moComponent_c;
class uiModelDoc_c;

// Writes a pipe's cut length into its part file and into the part open in
// the session, whose mass follows it. Answers 0, changing nothing, when
// there is no part file or it cannot be written: the designer is told
// (the route would look rebuilt with a wrong cut length and mass on disk).
int writePartLength(const CString& pathName, moComponent_c* comp, double length);
// The part document of a component's part file when it is open in the
// session, else null.
uiModelDoc_c* openPartDocument(const moComponent_c* comp);

// A part file's key among the rebuild's part files: its full path, in
// lower case (file names do not differ by case).
std::wstring partFileKey(const CString& path);

class moFabricatedRoute_c;
class moFabRoutePipeRef_c;

// The first pipe, in the route's order, made from the library part (file
// name) and identifier whose part file exists and holds pipes of that cut
// length only. Null when there is none.
moFabRoutePipeRef_c* firstPipeFileOfLength(moFabricatedRoute_c* route, const CString& libName,
                                           const CString& identifier, double length);

// Two cut lengths closer than this (metres) are the same length.
constexpr double kSameCutLength = 1e-9;

// The route's pipes by part file and by library part, identifier and cut
// length, made once for a pass that writes the lengths of many pipes: the
// questions of that pass (does another length share this file, which file
// already holds this length only) are then answered from it instead of a
// walk of every pipe per pipe. While it lives it answers
// firstPipeFileOfLength for its route. The pass moves a pipe to another
// file only through movedToFile and makes one only through added; the
// other pipes, their components and their lengths stay as they were when
// it was made.
class pipeFileIndex_c {
public:
    explicit pipeFileIndex_c(moFabricatedRoute_c* route);
    ~pipeFileIndex_c();
    pipeFileIndex_c(const pipeFileIndex_c&) = delete;
    pipeFileIndex_c& operator=(const pipeFileIndex_c&) = delete;
    // The index of the route's present pass, or null.
    static pipeFileIndex_c* of(const moFabricatedRoute_c* route);
    // Whether a pipe with a component and a cut length other than `length`
    // is on the part file of `key`.
    bool holdsOtherLength(const std::wstring& key, double length) const;
    moFabRoutePipeRef_c* firstFileOfLength(const CString& libName, const CString& identifier, double length) const;
    // The pipe, once on the file of `fromKey`, is now on its present file.
    void movedToFile(moFabRoutePipeRef_c* pipe, const std::wstring& fromKey);
    // A pipe the pass made, last in the route's order, with its part file
    // and cut length.
    void added(moFabRoutePipeRef_c* pipe);

private:
    struct impl_s;
    impl_s* m;
    moFabricatedRoute_c* m_route;
    pipeFileIndex_c* m_outer;
};

// While it lives, the local pipe file made or reused is for a pipe of this
// cut length: a part file carries one length, so pipes share a file only
// with pipes of their own length.
struct pipeCutLengthScope_s {
    explicit pipeCutLengthScope_s(double length);
    ~pipeCutLengthScope_s();
    pipeCutLengthScope_s(const pipeCutLengthScope_s&) = delete;
    pipeCutLengthScope_s& operator=(const pipeCutLengthScope_s&) = delete;
    // The cut length of the innermost scope, 0 outside any.
    static double wanted();

private:
    double m_before;
};
