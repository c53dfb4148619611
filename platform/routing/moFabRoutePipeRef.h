#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "routing/moFabRouteCompFactory.h"

class moBaseConfiguration_c;
class moPipeSketchMap_c;
class sgLineHandle;
class sgPointHandle;

// A pipe of the route on one route line: its component, the library part
// and identifier it was made from, its local part file and its length.
class QMLAPI moFabRoutePipeRef_c : public moFabRouteCompFactory_c {
    DECLARE_DYNAMIC(moFabRoutePipeRef_c)
public:
    moFabRoutePipeRef_c(moFabricatedRoute_c* route, moComponent_c* comp) : moFabRouteCompFactory_c(route, comp) {}
    // Takes a copy of the line.
    moFabRoutePipeRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const sgLineHandle* line);
    ~moFabRoutePipeRef_c() override;

    // The pipe's line, or null.
    sgLineHandle* getLineHandle() const { return m_line; }
    // Takes ownership.
    void setLineHandle(sgLineHandle* h);

    // The library part (file name without folder) and identifier the pipe
    // was made from, and its local part file.
    const CString& getLibraryFileName() const { return m_libFile; }
    const CString& getPipeIdentifier() const { return m_identifier; }
    const CString& getPathName() const { return m_path; }
    void setPartData(const CString& libFile, const CString& identifier, const CString& path) {
        m_libFile = libFile;
        m_identifier = identifier;
        m_path = path;
    }
    // The pipe's cut length: until its first update, the length its part
    // file holds (a route read from its document), else 0.
    double getLength() const { return m_length > 0.0 ? m_length : m_recordedLength; }
    void setRecordedLength(double length) { m_recordedLength = length; }

    // Brings the pipe to its line: the component placed at the line's start
    // with its axis (+Z of the part) along the line, and the length set to
    // the line's less what the elbows at its ends take beyond their fillets and what the in-line fittings
    // there take (getInLineTakeAt); a cut pipe (setCut) to its piece of that run. *changed becomes 1 when the length or
    // placement changed. Answers 0 (the pipe cannot be kept) without a line of positive length or without a component;
    // the line is registered in the map when kept.
    int update(moPipeSketchMap_c* map, int* changed, int, int mode, int, int);
    // What an elbow at an end point of the line takes from the pipe beyond
    // the fillet's own trim (0 without an elbow there).
    double getElbowTakeAt(const sgPointHandle& end) const;
    // What an in-line fitting at the line's end point takes of the line: a
    // fitting in the run (route lines on both sides of its point) up to its
    // connection point; an end fitting whose route point is the line's end
    // up to the connection point ahead of it on the line (0 otherwise).
    double getInLineTakeAt(const sgPointHandle& end) const;
    // The weld gap the pipe leaves at an end point of its line: the gap kept
    // at that point when its line's property uses weld gaps and the gap
    // counts (0 otherwise).
    double getWeldGapTakeAt(const sgPointHandle& end) const;
    // The length of the line, its start and direction.
    // The length a removed pipe's line is held at: with flag 0 the length
    // recorded when the pipe was removed, else the cut length of the line's
    // pipe (the caller adds the segment's extra length); with any other flag
    // the line's length as it stands. 0 when there is none.
    static double getRemovedLength(moFabricatedRoute_c* route, const sgLineHandle* line, int flag);
    static double getRequiredLength(const sgLineHandle* line, mgPoint_c* start, mgVector_c* direction);
    // The pipe run of the line: its start after what the fittings and
    // elbows at the line's start take, its direction, and its length less
    // what they take at both ends (0 or less when nothing is left). 0
    // without a valid line. Known before any part is made. The weld gaps at
    // the line's ends are left out of the run unless withWeldGaps is 0.
    double getRunLength(mgPoint_c* start = nullptr, mgVector_c* direction = nullptr, int withWeldGaps = 1) const;
    // A pipe broken by couplings is one piece of its line's run: it starts
    // and ends where the couplings are, as distances along the line from
    // its start point; a negative distance leaves that end at the run's end.
    void setCut(double from, double to) {
        m_cutFrom = from;
        m_cutTo = to;
    }
    double getCutFrom() const { return m_cutFrom; }
    // The pipe's piece of its line's run (its cut, when cut), its start and
    // direction: the length update gives the pipe. Known before any part is made.
    double getPieceLength(mgPoint_c* start = nullptr, mgVector_c* direction = nullptr) const;
    double getCutTo() const { return m_cutTo; }
    // The pipe identifier a library pipe's configuration gives ("Pipe
    // Identifier", its own or the part's); 0 when it has none.
    static int getPipeIdentifierInConfig(const moBaseConfiguration_c& config, CString* identifier);
    // Set when an update has started on the reference.
    int updateStarted() const { return m_started; }
    void setUpdateStarted(int s) { m_started = s; }

    // A locked custom configuration is kept while the route changes.
    void lockCustomConfig() { ++m_locks; }
    void unlockCustomConfig() {
        if (m_locks > 0) --m_locks;
    }
    int isCustomConfigLocked() const { return m_locks > 0; }
    // Applies the pipe's custom configuration; answers 1.
    int useCustomConfiguration(int, int) {
        ++m_customConfigUses;
        return 1;
    }
    int customConfigUses() const { return m_customConfigUses; }
    // The pipe is on its custom configuration already.
    int isACustomPipe() const { return m_customConfigUses > 0 ? 1 : 0; }
    // A pipe that ends inside another part of the route (a set-on branch):
    // the route sketch point where it penetrates, -1 for a plain pipe.
    int isPenetrating() const { return m_penetration >= 0; }
    int getPenetrationPointIndex() const { return m_penetration; }
    void setPenetrationPointIndex(int pointIndex) { m_penetration = pointIndex; }
    // What a penetration cut takes off the pipe at an end point of its line
    // (0 for a plain pipe).
    virtual double getPenetrationTakeAt(const sgPointHandle& end) const;

private:
    sgLineHandle* m_line = nullptr;
    CString m_libFile;
    CString m_identifier;
    CString m_path;
    double m_length = 0.0;
    double m_recordedLength = 0.0;
    int m_started = 0;
    int m_locks = 0;
    int m_customConfigUses = 0;
    int m_penetration = -1;
    double m_cutFrom = -1.0;
    double m_cutTo = -1.0;

public:
    // The configuration the pipe's part shows while the pipe is updated
    // (empty: the part's active one).
    const CString& getUpdateConfig() const { return m_updateConfig; }
    void setUpdateConfig(const CString& name) { m_updateConfig = name; }

private:
    CString m_updateConfig;
};
