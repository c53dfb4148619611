#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "geom/mgXform.h"
#include "model/moLengthUnit.h"
#include "qmlexport.h"
#include "sketch/sgLineHandle.h"
#include "win/files.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class moBaseRouteProperty_c;
class moComponent_c;
class moConnectionPoint_c;
class sgArcHandle;
class moFabRouteCompFactory_c;
class moFabRouteFittingRef_c;
class moFabRoutePipeRef_c;
class moFabricatedRoute_c;
class moModel_c;
class moPipeSketchMap_c;
class sgEntHandle;
class uiRouteOutputDlg_c;
class uiTextDialog_c;
namespace pcfWriterParts {
struct ports_s;
}

// What the piping component file is written from: the route model, the
// route's own assembly model (its name names the file, its custom
// properties feed the pipeline block) and the top document's path.
struct pcfRouteSource_s {
    moFabricatedRoute_c* route = nullptr;
    moModel_c* routeAssembly = nullptr;
    CString routeName;
    CString topPath;
};

// Writes one pipe route as a piping component file. Lives on its caller's
// stack for one call: the constructor does all the work.
class QMLAPI uiPcfWriter_c {
public:
    // The property names every record asks for.
    enum prop_e {
        kPropSkey,
        kPropBom,
        kPropBomPartNo,
        kPropDescription,
        kPropProject,
        kPropRevision,
        kPropWeight,
        kPropWeightShort,
        kPropCount
    };
    // Status of a file refused because a part's end lies on no route line.
    static constexpr long kStatusEndOffRoute = 6;
    // Started from automation: no message box, only the status (0 done, 2
    // bad path or a file that cannot be opened, kStatusEndOffRoute with the
    // file removed and the reason logged). A null status does nothing.
    uiPcfWriter_c(const pcfRouteSource_s& source, const CString& path, const CString& unitName, long* status);
    // Started from the route output page: its options, a folder named after
    // the page's document beside it, the written file handed to the page.
    uiPcfWriter_c(const pcfRouteSource_s& source, uiRouteOutputDlg_c* page);
    ~uiPcfWriter_c();
    uiPcfWriter_c(const uiPcfWriter_c&) = delete;
    uiPcfWriter_c& operator=(const uiPcfWriter_c&) = delete;

    const std::vector<CString>& fileNames() const { return m_fileNames; }
    const std::vector<CString>& problems() const { return m_problems; }
    const std::vector<CString>& problemNotes() const { return m_problemNotes; }
    // The route sketch's lines whose pipes the file holds, for this run.
    const moPipeSketchMap_c* pipeSketchMap() const { return m_pipeSketchMap.get(); }

    // ---- line formats shared by every record ----
    // Pads or cuts the digits after the point to the given count and
    // right-aligns the text in a field of 10.
    static void formatNumber(CString& text, int decimals);
    // A number with exactly 4 decimals, as "%.4f" writes it (rounded from
    // its exact value, ties to even), appended to out.
    static void appendFixed4(std::string& out, double v);
    // The same with the given count of decimals ("%.6f" for 6).
    static void appendFixed(std::string& out, double v, int decimals);
    // A custom-property value made safe for one line: control characters
    // become blanks, so a value cannot start a line of its own.
    static CString cleanValue(const CString& value);
    static void cleanInPlace(std::wstring& value);
    // A name part of a file path: reserved characters and separators become
    // "_"; a plain name is unchanged.
    static CString safeNamePart(const CString& name);
    // A folder without trailing dots, colons, wildcards, bars, angle
    // brackets and blanks; a drive root keeps its colon.
    static CString trimFolder(const CString& folder);

    // ---- component types by symbol key ----
    static bool matchSkeyPattern(const CString& skey, const CString& pattern);
    // True with the type when a row of the table accepts the trimmed key.
    static bool getComponentTypeFromSkey(const CString& skey, CString* type);

private:
    int openOutputFile();
    CString getOutputBaseName();
    void writeFile();
    void writeHeader(const CString& unitText);
    void writePipelineAttributes(moModel_c* model);
    // One line of the file: its single-byte form and a line end (a long
    // value is written whole). Point lines come single-byte already.
    void line(const CString& text);
    void line(const std::string& bytes);
    void line(const char* bytes);
    // A line of a head and a property value made safe for one line.
    void lineWith(const char* head, const CString& value);
    void lineWith(const char* head, std::wstring_view value);
    void lineF(const wchar_t* format, const CString& value);
    // Wide text onto the file: single-byte, "\n" as CR LF.
    void appendText(const std::wstring& text);
    // A length in the output unit, 4 decimals, right-aligned in 10,
    // written at `at` (room for kLengthChars + 10 bytes); the end of what
    // was written.
    static constexpr size_t kLengthChars = 400;
    char* putLength(char* at, double metres) const;
    // The point line in a buffer reused by the next call.
    const std::string& pointLine(const mgPoint_c& p, double bore, const char* keyword) const;
    // The point line written as the next line of the file.
    void pointLineOut(const mgPoint_c& p, double bore, const char* keyword);
    // The point line's bytes into `text` (room for kPointLineChars); the
    // end of what was written.
    static constexpr size_t kKeywordChars = 32;
    static constexpr size_t kPointLineChars = 4 + kKeywordChars + 4 * (kLengthChars + 11) + 2;
    char* formatPointLine(char* text, const mgPoint_c& p, double bore, const char* keyword) const;
    mgPoint_c getRouteStartPoint() const;
    bool getCustomProperty(moModel_c* model, const CString& name, CString* value,
                           const wchar_t* second = nullptr) const;
    // The same by names already in the models' lower case.
    bool findProperty(moModel_c* model, const std::wstring& name, CString* value,
                      const std::wstring* second = nullptr) const;
    // The same for the names every record asks for, by slot (-1: no second).
    bool findProperty(moModel_c* model, int name, CString* value, int second = -1) const;
    // The same trimmed, as a view of the model's own text.
    bool findText(moModel_c* model, int name, std::wstring_view* text, int second = -1) const;
    static bool trimmedValue(const std::wstring* v, CString* value);
    // What a configuration shows for a property value it cannot evaluate.
    static const CString& unevaluatedPropertyText();
    static bool trimmedText(const std::wstring* v, std::wstring_view* text);
    mgPoint_c placed(const mgPoint_c& p, moComponent_c* comp) const;
    // The route sketch lies in the route assembly's frame, the parts are
    // placed in the top assembly's: a point of the sketch in the file's
    // frame, and a point of the file in the sketch's.
    mgPoint_c sketchToTop(const mgPoint_c& p) const { return m_sketchAtOrigin ? p : p * m_sketchToTop; }
    mgPoint_c topToSketch(const mgPoint_c& p) const { return m_sketchAtOrigin ? p : p * m_topToSketch; }
    const CString& getSkey(moComponent_c* comp) const;
    // The type of a symbol key, asked of the table once per key and run.
    bool componentTypeOfSkey(const CString& skey, CString* type);
    // The same as the type kept for the key: none when no row accepts it.
    const CString* skeyType(const CString& skey);

    // One entry of the route's list: skipped with a problem when unresolved.
    void writeEntry(moFabRouteCompFactory_c* ref);
    void writeComponent(moComponent_c* comp, moFabRouteCompFactory_c* ref);
    int writeComponentByType(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type);
    int writeFlangeRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type);
    int writeElbowRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref);
    // Tee: 2, 1 or 0 for the port off the straight run, -1 none, -2 when
    // the part is not three ports around one route point.
    int getTeeBranchIndex(moComponent_c* comp);
    int writeTeeRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type);
    int writeConcentricReducerRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type);
    int writeUnionRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref);
    // The bores of a two-port part's ends: 1 with both, 0 with the file
    // refused when one end lies on no route line of the piping, -1 when
    // neither does (the part has no record; the report names it).
    int twoEndBores(moComponent_c* comp, const pcfWriterParts::ports_s& p, double bores[2]);
    int writeGenericRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type);
    int writeEccentricReducerRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type);
    // A part left out because an end of it lies on no route line: the
    // report names the part and the end.
    void endOffRouteProblem(moComponent_c* comp, const moConnectionPoint_c* port);
    // " (x y z)": where a part's end is, in the file's frame and unit.
    CString endWhere(moComponent_c* comp, const moConnectionPoint_c* port) const;
    // For a part that wrote no record: refuses the file when the part has
    // two or more piping ends and none lies on a route line.
    void refuseWhenNoEndIsOnTheRoute(moComponent_c* comp);
    // The point of a route line (sketch frame) nearest p within the
    // distance: 1 with it, 0 when no line is that near.
    int linePointNear(const mgPoint_c& p, double within, mgPoint_c* end) const;
    int writePipeRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref);
    // The type of a part without a symbol-key type, from its ports and
    // route points (may be empty); sets the eccentric and gather flags.
    CString getTypeFromConnectionPoints(moComponent_c* comp, moFabRouteCompFactory_c* ref);
    void noModelProblem(moComponent_c* comp);
    // Couplings: components the route holds at stock-length points, known
    // only by their own ports.
    // A placement, when given, follows the component's own transform (the
    // members of a coupling sub-assembly).
    void writeCoupling(moComponent_c* comp, const mgXform_c* placement = nullptr);
    int writeAssemblyMembers(moModel_c* assembly, const mgXform_c& placement);
    int writeCouplingFlangeRecord(moComponent_c* comp, const mgXform_c* placement);
    int writeCouplingElbowRecord(moComponent_c* comp, const mgXform_c* placement);
    int writeCouplingGenericRecord(moComponent_c* comp, const mgXform_c* placement);
    int writeCrossRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type);
    int writeOletRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type);
    // A support fitting of the route: its SUPPORT record; always 0, so the
    // caller goes on with the record of its ports.
    int writeSupportFitting(moComponent_c* comp, moFabRouteCompFactory_c* ref);
    int writeSupport(moComponent_c* comp, const mgPoint_c& at);
    int writeTubeRecords(moComponent_c* comp, moFabRouteCompFactory_c* ref);
    // A straight piece of a tube or sloped pipe; with the penetration point
    // of a sloped pipe that penetrates another part, the piece ending there
    // is written as the penetrating pipe.
    int writeTubeLineRecord(moComponent_c* comp, const sgLineHandle& tubeLine,
                            const sgEntHandle* penetration = nullptr);
    int writeBendRecord(moComponent_c* comp, const sgArcHandle& arc);
    // Where the tangents at the arc's two ends meet (the origin when they
    // do not).
    static mgPoint_c bendCornerPoint(const mgPoint_c& s, const mgVector_c& ts, const mgPoint_c& e,
                                     const mgVector_c& te);
    // A pipe that ends inside another part: TEE-SET-ON and the shortened
    // PIPE.
    int writePenetratingPipe(moComponent_c* comp, int penetrationPoint, const sgLineHandle& pipeLine,
                             const mgPoint_c& p1, const mgPoint_c& p2, double bore);
    // The welds of one spool (an empty name: of the parts in no spool).
    // SUPPORT records of the supports outside the route whose axes the
    // route sketch references.
    void writeExternalSupports();
    // The welds of a spool; with last, also each weld no pass has written.
    void writeWelds(const CString& spool, bool last = true);
    // The point lines of every entry whose component has the given display
    // name; those entries are written no more.
    // The first end met that lies on no route line, when `lost` is given.
    struct lostEnd_s {
        moComponent_c* comp = nullptr;
        const moConnectionPoint_c* port = nullptr;
    };
    std::vector<std::string> collectPointLinesByName(const CString& name, const CString& type,
                                                     moComponent_c* except = nullptr, lostEnd_s* lost = nullptr);
    // Where the lines through two ports along their directions meet (in
    // the part's model): 1 with the point, 0 when they do not meet.
    static int portCornerPoint(moConnectionPoint_c* a, moConnectionPoint_c* b, mgPoint_c* corner);
    // The corner where the straight runs at the two ends of an elbow's arc
    // meet, in the file's frame: 1 with the point, -1 when a run is missing
    // (a problem text says so), 0 when the runs do not meet.
    int lineCornerPoint(const sgArcHandle& arc, mgPoint_c* corner);
    // The route diameter at a port: 0 when no route line ends there.
    int portBore(moComponent_c* comp, moConnectionPoint_c* port, double* bore) const;
    // The route line at a port of a component, as the host answers it, or
    // an invalid handle.
    sgLineHandle portLine(moComponent_c* comp, moConnectionPoint_c* port) const;
    // A port of the pipe route: the route property of its line is of the
    // piping kind (a property of the route's own kind, the route's); a port
    // on no line with a property goes by its own kind.
    int isRoutePort(moComponent_c* comp, moConnectionPoint_c* port) const;
    // The bore an elbow writes at a port: its diameter dimension's value in
    // the active configuration of the part, else the port's diameter.
    static double elbowPortBore(moComponent_c* comp, const moConnectionPoint_c* port);
    void writeSkey(moComponent_c* comp);
    int writeItemCode(moComponent_c* comp);
    void writeCategory(moComponent_c* comp);
    void writeItemDescription(const CString& text);
    void writeComponentAttributes(moModel_c* model);
    void writeWeight(moModel_c* model);
    // FLAT-DIRECTION of a fitting whose turn about its run is held: 1 when
    // a line was written.
    int writeFlatDirection(moComponent_c* comp, moFabRouteCompFactory_c* ref, const mgXform_c* placement = nullptr);
    // INSULATION-SPEC of the covering on a route segment, if it has one.
    void writeInsulation(const sgEntHandle* segment);
    void writeInsulation(moBaseRouteProperty_c* property);
    // The attribute lines after a record of the type, and its material
    // entry ("DESCRIPTION <type><separator><text>").
    void attributeTail(moComponent_c* comp, const CString& type, const wchar_t* separator = L", ");
    bool addMaterialEntry(moComponent_c* comp, const CString& type, const wchar_t* separator = L", ");
    void writeMaterials();
    // Page mode: every problem so far in a new modeless text dialog.
    void showProblems();

    int m_relativeToRouteStart = 0;
    CString m_baseName;
    std::vector<CString> m_fileNames;
    CString m_lastFolder;
    CString m_outputPath;
    pcfRouteSource_s m_source;
    std::unique_ptr<moPipeSketchMap_c> m_pipeSketchMap;
    moLengthUnit_c m_lengthUnit;
    std::vector<CString> m_materialLines;
    std::unordered_set<std::wstring> m_materialCodes;
    std::wstring m_codeText;  // the item code being listed
    // The item code the last record wrote, and whose model it is: the
    // materials list takes it from there rather than asking again.
    const moModel_c* m_itemCodeModel = nullptr;
    bool m_itemCodeFound = false;
    std::wstring m_itemCode;
    int m_withMaterials = 1;
    int m_configNameFallback = 1;
    int m_automation = 1;
    int m_axisOrder[3] = {0, 5, 2};
    std::vector<CString> m_problems;
    std::vector<CString> m_problemNotes;
    int m_problemNoteDue = 1;
    int m_imperial = 0;
    int m_eccentricFlag = 0;
    int m_gatherByName = 0;
    CString m_fullName;
    // The file, and its bytes not yet handed to it; a record wrote
    // something when the count of bytes grew.
    winFileWriter_c m_file;
    std::string m_text;
    size_t m_flushed = 0;
    size_t writtenBytes() const { return m_flushed + m_text.size(); }
    void flushIfFull();
    // The rest of the bytes into the file, closed: false when it failed.
    bool finishFile();
    std::unordered_map<std::wstring, std::pair<bool, CString>> m_skeyTypes;
    const std::pair<const std::wstring, std::pair<bool, CString>>* m_lastSkeyType = nullptr;
    std::wstring m_lastMaterialCode;
    mutable const moComponent_c* m_skeyOf = nullptr;
    mutable CString m_skey;
    mutable std::wstring m_key, m_key2;  // property names being looked up
    mutable std::string m_pointText;
    // The last length fields written, by the bits of the value shown: a
    // file writes each joint twice and most co-ordinates and bores again
    // and again.
    struct lengthField_s {
        unsigned long long bits = 0;
        unsigned char size = 0;  // 0: empty
        char text[23];
    };
    mutable std::array<lengthField_s, 64> m_lengthFields{};
    // The properties of the last model asked, found in one pass.
    struct modelProps_s {
        const moModel_c* model = nullptr;
        bool withConfiguration = false;
        // The property sections of the model's open document, if any.
        class suDocumentProperties* document = nullptr;
        std::array<const std::wstring*, kPropCount> own{}, configured{};
        std::vector<std::pair<int, const std::wstring*>> ownAttributes, configuredAttributes;
    };
    mutable modelProps_s m_props;
    const modelProps_s& propsOf(moModel_c* model) const;
    // The value of property `name` (or `second`) in the document sections
    // of the model's open document: found (the text in *out) or not.
    static bool documentProperty(class suDocumentProperties* props, const std::wstring& name,
                                 const std::wstring* second, std::wstring* out);
    // The property sections of the model's open document (the first open
    // on it), or null. The open documents are indexed by model at the
    // first look-up of a write, which opens and closes none, instead of
    // walked for every component; made again when their count changed.
    class suDocumentProperties* documentPropertiesOf(const moModel_c* model) const;
    mutable std::unordered_map<const moModel_c*, class uiModelDoc_c*> m_documentOfModel;
    mutable size_t m_documentsIndexed = static_cast<size_t>(-1);
    mutable std::wstring m_documentText;
    mutable CString m_configText;
    mutable const moComponent_c* m_placedOf = nullptr;
    mutable mgXform_c m_placedXform;
    mgXform_c m_sketchToTop, m_topToSketch;
    bool m_sketchAtOrigin = true;
    mgPoint_c m_start;
    std::vector<CString> m_writtenAssemblies;
    std::vector<char> m_weldWritten;
    int m_ignored = 0;  // the last component's SKEY says it has no record
    // Why the file is not written: a part's end lies on no route line.
    CString m_refusal;
    // The route's entries in the order written; gathered entries are
    // emptied.
    std::vector<moFabRouteCompFactory_c*> m_entries;
    // The last port asked for its route line, and the line.
    mutable std::pair<const moComponent_c*, const moConnectionPoint_c*> m_portLineOf{nullptr, nullptr};
    mutable sgLineHandle m_portLine;
    mutable std::vector<sgEntHandle*> m_portEnts;
    // Every route line with its ends, in sketch order, for an end of a part
    // that lies beside the route's lines rather than on one, made on first
    // use.
    struct lineSpan_s {
        int index;
        mgPoint_c from, to;
    };
    mutable std::vector<lineSpan_s> m_lineSpans;
    mutable bool m_lineSpansBuilt = false;
    mutable std::vector<double> m_lineBores;  // by line index
    // The fitting on each route point, by point index, for the tube lines'
    // ends: gathered once per file.
    std::unordered_map<int, moFabRouteFittingRef_c*> m_fittingAtPoint;
    std::vector<std::unique_ptr<uiTextDialog_c>> m_problemDialogs;
};
