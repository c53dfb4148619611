#pragma once
#include "qmlexport.h"

#include <string>
#include <vector>

// A piping component file read back into its records, and the checks that
// tell a file a fabricator can build from: every two-port record with its
// two ends, every end meeting exactly one other end, nothing written twice.
// The host's check mode and the tests read with this one reader.

// A point line: END-POINT, CENTRE-POINT, BRANCH1-POINT, CO-ORDS, ...
struct pcfPoint_s {
    std::string keyword;
    double x = 0.0, y = 0.0, z = 0.0;
    double bore = 0.0;
    bool hasBore = false;
    int line = 0;  // 1-based line of the file
};

// A keyword line and its value ("ITEM-CODE PIPE-S40-3": keyword ITEM-CODE,
// value PIPE-S40-3).
struct pcfAttribute_s {
    std::string keyword;
    std::string value;
    int line = 0;
};

// A component record: its keyword line and the indented lines under it.
struct QMLAPI pcfRecord_s {
    std::string keyword;
    int line = 0;
    std::vector<pcfPoint_s> points;          // every point line, in file order
    std::vector<pcfAttribute_s> attributes;  // every other indented line
    std::vector<const pcfPoint_s*> pointsOf(const std::string& keyword) const;
    // The first value of an attribute, empty when the record has none.
    std::string value(const std::string& keyword) const;
};

// An entry of the MATERIALS section: ITEM-CODE and its indented lines.
struct pcfMaterial_s {
    std::string itemCode;
    int line = 0;
    std::vector<pcfAttribute_s> attributes;
};

struct QMLAPI pcfDocument_s {
    std::vector<pcfAttribute_s> header;  // top lines with a value, and the lines indented under them
    std::vector<pcfRecord_s> records;
    std::vector<pcfMaterial_s> materials;
    std::vector<std::string> readProblems;  // lines the reader could not take
    std::string unitsCoOrds() const;
};

// What a kind of record must be: how many END-POINT lines it has, how many
// of its ends may meet nothing (a flange's face, an open end of the line),
// and whether its ends are ends of the line at all (a weld's mark a joint).
// A keyword ending in '*' is a prefix.
struct pcfKindRule_s {
    const char* keyword;
    int endPoints;  // -1: any number
    int freeEnds;   // -1: any number; kPcfFreeAtOpenEnds: see there
    bool joinsEnds;
};

// A pipe's end may meet nothing only where its route has an open end (a
// line end with nothing after it): anywhere else a free end is a record
// left out (an elbow, a valve). Where the caller does not know the route's
// open ends, any number of its ends may be free.
inline constexpr int kPcfFreeAtOpenEnds = -2;

// Ends closer than this (in the file's co-ordinate unit) meet; the file
// writes four decimals, so an end that should meet another is within its
// rounding, and a 1 um stub is not mistaken for a joint.
inline constexpr double kPcfMeetTolerance = 0.0005;

// What a check cannot read from the file itself.
struct pcfCheckOptions_s {
    // The longest pipe the route may cut, in metres; 0 when stock lengths
    // are off.
    double stockLength = 0.0;
    // The route's open ends, in metres in the file's frame, where a pipe
    // end may meet nothing. Without them (openEndsKnown false) a pipe end
    // may be free anywhere: a reader without the route model cannot tell
    // an open end from a record left out.
    struct point_s {
        double x = 0.0, y = 0.0, z = 0.0;
    };
    bool openEndsKnown = false;
    std::vector<point_s> openEnds;
};

class pcfCheckContext_c;

// One check of the table: a name, and the function adding its problem
// texts.
struct pcfCheck_s {
    const char* name;
    void (*run)(const pcfCheckContext_c& context, std::vector<std::string>& problems);
};

// What every check sees: the document, and the kind rules.
class QMLAPI pcfCheckContext_c {
public:
    pcfCheckContext_c(const pcfDocument_s& document, const std::vector<pcfKindRule_s>& rules,
                      const pcfCheckOptions_s& options = {});
    const pcfDocument_s& document() const { return m_document; }
    const pcfCheckOptions_s& options() const { return m_options; }
    // Metres in the file's co-ordinate unit (UNITS-CO-ORDS MM or INCH).
    double fromMetres(double metres) const;
    // Is a point of the file at one of the route's open ends?
    bool atOpenEnd(const pcfPoint_s& p) const;
    // The rule of a record's keyword; null for a keyword no rule names.
    const pcfKindRule_s* ruleOf(const std::string& keyword) const;
    // A record as problem texts name it: "line 12 ELBOW (Elbow1)".
    std::string describe(const pcfRecord_s& record) const;

private:
    const pcfDocument_s& m_document;
    const std::vector<pcfKindRule_s>& m_rules;
    pcfCheckOptions_s m_options;
};

class QMLAPI pcfReader_c {
public:
    // Reads the text of a file; CR LF and LF line ends both.
    static pcfDocument_s read(const std::string& text);
    // Reads a file of the machine's file system; false when it cannot be
    // opened.
    static bool readFile(const std::string& path, pcfDocument_s& document);

    // The kind rules and checks the host and the tests use; a caller may
    // extend copies of them.
    static const std::vector<pcfKindRule_s>& kindRules();
    static const std::vector<pcfCheck_s>& checks();

    // The problems of a document, one text each; empty when it passes.
    static std::vector<std::string> check(const pcfDocument_s& document);
    static std::vector<std::string> check(const pcfDocument_s& document, const pcfCheckOptions_s& options);
    static std::vector<std::string> check(const pcfDocument_s& document, const std::vector<pcfKindRule_s>& rules,
                                          const std::vector<pcfCheck_s>& checks, const pcfCheckOptions_s& options = {});
};
