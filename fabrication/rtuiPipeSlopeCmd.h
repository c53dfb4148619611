#pragma once
#include "afx/CString.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiCommand.h"

class moFabricatedRoute_c;
class moPlaneRef_w;
class sgLineHandle;
class sgPointHandle;
class suObList;
class utStatus_c;

// Adds, edits and removes the slope of a straight run of pipe lines: checks
// the input, reads the slope text and hands the work to a pipeSlopeHelper_c.
// No mode of its own: a caller runs it, calls one method and ends it.
class QMLAPI rtuiPipeSlopeCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(rtuiPipeSlopeCmd_c)
public:
    explicit rtuiPipeSlopeCmd_c(uiModelDoc_c* document);
    ~rtuiPipeSlopeCmd_c() override;

    int addSlope(suObList& lines, moPlaneRef_w* plane, sgPointHandle& fixedPoint, CString& slopeText, int flip,
                 unsigned int& error);
    int editSlope(suObList& lines, moPlaneRef_w* plane, sgPointHandle& fixedPoint, CString& slopeText, int flip,
                  unsigned int& error);
    void removeSlope(suObList& lines);
    int validateInput(suObList& lines, moPlaneRef_w* plane, sgPointHandle& fixedPoint, CString& slopeText,
                      unsigned int& error);
    void formatString(CString text, CString& riseText, CString& runText, double& rise, double& run);
    int parseString(CString& riseText, CString& runText, double& rise, double& run, CString& slopeText);
    void setPipeSlopeError(unsigned int code, utStatus_c* status);
    void getFixedLineHandle(suObList& lines, sgPointHandle& point, sgLineHandle& line);
    void getMoveableLineHandle(suObList& lines, sgPointHandle& point, sgLineHandle& line);
    void getMoveablePointHandle(suObList& lines, sgPointHandle& fixedPoint, sgPointHandle& moveablePoint);
    int isLineInList(sgLineHandle const& line, suObList& lines);

    void collectEndPoints(suObList& lines, suDynamicArray<sgPointHandle>& out);
    int isOpenChain(suObList& lines);
    int areLinesParallel(suObList& lines);

    moFabricatedRoute_c* getRoute() const { return m_route; }
    // Makes the operation's split of the moveable end fail after the trial
    // split passed (the host's split refusing late).
    void failApplySplit(int on) { m_failApplySplit = on; }

private:
    void refreshDisplay();

    moFabricatedRoute_c* m_route = nullptr;
    int m_failApplySplit = 0;
};
