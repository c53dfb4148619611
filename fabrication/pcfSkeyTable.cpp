// The symbol keys of piping component files and the component type each
// opens its record with. Rows are tried from the top; the first entry that
// accepts a key decides, so the order of rows is part of the table.
#include "fabrication/uiPcfWriter.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Both strings point at literals, so a row owns nothing and the table needs no set-up before it is
// read.
struct skeyRow_s {
    // An empty type still makes its keys known: the lookup of "DUMY" succeeds and hands back an
    // empty string.
    const char* type;     // empty: the key has no type of its own
    // Only the "~" makes a pattern; an asterisk in an entry without it is an ordinary character.
    // Where a list runs over two string literals, the first must end in a blank, or the entries on
    // either side of the break would join into one.
    const char* entries;  // blank separated; a trailing "~" marks a pattern
};

// When adding a key, look at the patterns above it: one that accepts the key decides its type,
// whatever a later row says.
const skeyRow_s kSkeyRows[] = {
    {"IGNORE", "IGNORE"},
    {"FLANGE", "FLFL FLLB FLSC FLSJ FLSO FOSO FLSW FLWN FOWN FBSE FLFF FLFR FLGF FLGM FLGL FLPF FLSF FLSM"},
    {"FLANGE-BLIND", "FLBL"},
    {"FLANGE-REDUCING-CONCENTRIC", "FLRC"},
    {"FLANGE-REDUCING-ECCENTRIC", "FLRE"},
    {"LAPJOINT-RING", "FLRG"},
    {"LAPJOINT-STUBEND", "FLSE FLMP"},
    {"CONNECTOR", "MPBW MPEX LCBW LCEX LNBW LN LRBW LREX"},
    {"NUT", "BNUT"},
    {"CLAMP", "CLMP CLVT CLVR CLCS CLGY"},
    {"MISC-HYGENIC", "DVP BM BP BBC BBE BTP ADMM ADMF"},
    {"ELBOW", "ELBW ELCP ELSC ELSW EBSC EUBW EUPL ELGL ELPF ELFA ELBS ELGF"},
    {"ELBOW-TEED", "ETSW ETSC ETCP ETBW ETGL ETPF ETFA ETCL"},
    {"ELBOW-REDUCING", "ER**~ ERGL ERPF ERFA ERCL"},
    {"BEND-TEED", "BTFL MTBW MTPL MTFL T+BW~ T+FL~ TB+D~ TBBW BTBS TBGF"},
    {"BEND", "MIBW MIFL BEFL BM**~ BUFL L+BW~ L+FL~ PB+D~ BU+D~ BU**~ PBBW BUBW BEGL BEPF BEFA BECL BEBS BEGF"},
    {"OLET", "HCSC HCSW NI**~ NISC SKSW SWBW THSC WTBW LASC LASW LABW"},
    {"TEE", "TE**~ TY**~ TESW TSBW TSFL TSSW TSCP TEGG TPUL TROF TOSO TTRF TTSO TEGL TEPF TEFA TECL TEBS TEGF"},
    {"", "YLRG YMED YSML"},
    {"TEE-SET-ON", "TYSO TESO TERF TSSO"},
    {"GASKET", "GASK GSKT"},
    {"VALVE",
     "VZ**~ ZB**~ ZG**~ KV**~ NV**~ VV**~ VC**~ CK**~ VB**~ VY**~ VD**~ VG**~ VX**~ VK**~ VT**~ VN**~ "
     "VP**~ VR**~ VS**~"},
    {"VALVE-ANGLE", "2Z**~ 2D**~ AV**~ AR**~ AX**~"},
    {"VALVE-3WAY", "K3**~ 3Z**~ 3D**~ V3**~"},
    {"VALVE-4WAY", "4Z**~ 4D**~ V4**~"},
    {"VALVE-MULTIWAY", "MZ**~ MD**~"},
    {"", "DUMY"},
    {"COUPLING", "COGL COPF COFA COCL COVT COVR CSCP COGY NRSC NBSC COCP COSC COSW"},
    {"ELBOLET", "CEBW CESC CESW"},
    {"SUPPORT", "01HG ANCH DUCK GUID SKID SPRG HANG"},
    {"INSTRUMENT", "ZV**~ IG**~ II**~ OP PR DR CV**~ HV**~ MV**~ SV**~ RV**~"},
    {"INSTRUMENT-ANGLE", "IA**~ CA**~ HA**~ MA**~ SA**~ XV**~ RA**~"},
    {"INSTRUMENT-OFFSET", "IO**~"},
    {"INSTRUMENT-RETURN", "IR**~"},
    {"MISC-COMPONENT-ANGLE", "BA**~"},
    {"INSTRUMENT-DIAL", "IDPL"},
    {"INSTRUMENT-3WAY", "C3~ H3~ M3~ S3~"},
    {"INSTRUMENT-4WAY", "C4~ H4~ M4~ S4~"},
    {"INSTRUMENT-TEE", "ITFL IT**~"},
    {"", "01SP 02SP 03SP 04SP 05SP 06SP 07SP 08SP 09SP 10SP 11SP 12SP 13SP 14SP 15SP"},
    {"PIPE-BLOCK-FIXED", "PF"},
    {"PIPE-BLOCK-VARIABLE", "PV"},
    {"SAFETY-DISC", "SD"},
    {"TRAP-ANGLE", "TA**~"},
    {"TRAP-OFFSET", "TO**~"},
    {"TRAP-RETURN", "TR**~"},
    {"TRAP", "TI**~"},
    {"WELD",
     "WW WWD WS WST WSD WF WFT WFD WO WOT WOD WOF WOFT WSSP WWA WFST WOFD WM WMF WMT WMFT WSST WWST WOST "
     "WVST ZSP* ZTN* ZTR* XX XXD WSSR WOSR"},
    {"MISC-COMPONENT", "EX**~ FT**~ FX**~ CH**~ NC**~ PL RP SG**~ SP SR SB TU**~ LPIN"},
    {"MISC-COMPONENT-OFFSET", "BO**~"},
    {"MISC-COMPONENT-RETURN", "BR**~"},
    {"REINFORCEMENT-PAD", "RPAD"},
    {"INSULATION-SYMBOL", "INPP"},
    {"FLOOR-SYMBOL", "FLOR"},
    {"FLOW-ARROW", "FLOW"},
    {"LOCATION-POINT", "LOPT"},
    {"", "WALL AR01 AR02 AR04 PLT1 PLT2"},
    {"NOZZLE", "NZFS NZFE NZWS NZWE"},
    {"FILTER", "FI**~"},
    {"FILTER-ANGLE", "FA**~"},
    {"FILTER-OFFSET", "FO**~"},
    {"FILTER-RETURN", "FR**~"},
    {"UNION", "UNSC UNSW"},
    {"REDUCER-CONCENTRIC", "RC**~ CPBW CSBW CPFL CSFL RNSC RBSC RBSW RFPL RCGL RCPF RCFA RCCL"},
    {"REDUCER-CONCENTRIC-TEED", "CTBW CTSW CZBW CZFL CXBW CTFL CXFL CTSC CTGL CTPF CTFA CTCL OTGL OTPF OTFA OTCL"},
    {"REDUCER-ECCENTRIC", "RE**~ EPBW ESBW EPFL ESFL REGL REPF REFA RECL"},
    {"REDUCER-ECCENTRIC-TEED", "OTBW EZBW OTSC OTFL EZFL"},
    {"CROSS", "CR**~ CY**~"},
    {"CROSS-SET-ON", "CRSO CRRF CSSO CSRF CYSO"},
    {"PIPE-FIXED", "FPFL FPPL FPFA FPCL FPGL FPPF FPSC FPSW FPCP"},
    {"CAP", "KABW KACP KASC KASW KAFL KAGL KAPF KAFA KACL"},
};

// The end-connection codes a pattern accepts as the key's last two letters.
const char* const kEndCodes[] = {"BW", "SP", "SW", "FL", "SC", "PL", "LN", "LC", "LR",
                                 "MP", "PF", "GL", "CL", "FA", "BS", "SB", "GF"};

// Reading a wstring beyond its terminator is undefined, so short keys and two-character patterns
// such as "C3" go through here. The null returned is neither "+" nor a digit, so the tests on it
// simply fail.
wchar_t at(const std::wstring& s, size_t i) {
    return i < s.size() ? s[i] : L'\0';
}
// Zero is left out: "T+BW" accepts "T1BW" to "T9BW" but not "T0BW".
bool isDigit19(wchar_t c) {
    return c >= L'1' && c <= L'9';
}

}  // namespace

// The pattern comes without its "~". It accepts a key either through a digit in the place of "+",
// or through two equal leading characters and a known end code. Case counts, and asterisks are not
// compared with anything.
bool uiPcfWriter_c::matchSkeyPattern(const CString& skey, const CString& pattern) {
    const std::wstring& s = skey.str();
    const std::wstring& p = pattern.str();
    if (s.empty()) return false;
    // A position past the end holds no character: it equals no pattern
    // character and is no digit.
    auto same = [&](size_t i) { return i < s.size() && i < p.size() && s[i] == p[i]; };
    // "T+BW" accepts "T3BW": T, B and W agree and 3 stands for the "+". This has to come before
    // the test of the first two characters, which would refuse the 3 against the "+".
    if (at(p, 1) == L'+' && same(0) && same(2) && same(3) && isDigit19(at(s, 1))) return true;
    if (!same(0) || !same(1)) return false;
    // "TB+D" accepts "TB3D" here. A key that fails this test is not refused yet: it can still pass
    // by its end code below.
    if (at(p, 2) == L'+' && same(3) && isDigit19(at(s, 2))) return true;
    if (s.size() < 2) return false;
    // The tail is counted from the key's end, not from a fixed position, so "VBBW" and a
    // three-letter "VBW" both give "BW" and both pass "VB**". In a two-letter key the tail is the
    // same two letters that were compared above.
    const std::wstring tail = s.substr(s.size() - 2);
    for (const char* code : kEndCodes)
        if (tail[0] == static_cast<wchar_t>(code[0]) && tail[1] == static_cast<wchar_t>(code[1])) return true;
    // "TE**" refuses "TEGG" here, since "GG" is no end code; that key is found through its plain
    // entry.
    return false;
}

namespace {
// The table read once: each plain key's first place in it, and the
// patterns in order. A key's answer is the earliest entry that accepts it:
// its plain entry, unless a pattern before that accepts it.
struct skeyIndex_s {
    // Order counts entries over the whole table and settles which of two matches comes first; row
    // finds the type in rowTypes.
    struct place_s {
        size_t order = 0;
        size_t row = 0;
    };
    struct pattern_s {
        place_s place;
        CString text;
    };
    // One type for each table row, empty ones included, so that a row's number is also its index
    // here.
    std::vector<CString> rowTypes;
    std::unordered_map<std::wstring, place_s> plainAt;
    std::vector<pattern_s> patterns;

    // Splits each row's entries at the blanks. Plain keys and patterns draw their order from one
    // counter, which is what lets the lookup compare a place of one kind with a place of the
    // other.
    skeyIndex_s() {
        size_t order = 0;
        plainAt.reserve(1024);
        for (const skeyRow_s& row : kSkeyRows) {
            // The size is taken before the row's type is appended, so it is the index that type is
            // about to get.
            const place_s at{0, rowTypes.size()};
            rowTypes.emplace_back(fromUtf8(row.type));
            for (const char* e = row.entries; *e;) {
                while (*e == ' ') ++e;
                const char* end = e;
                while (*end && *end != ' ') ++end;
                // Blanks at the end of a list leave nothing to read; without this stop an empty
                // entry would be looked at through end[-1].
                if (end == e) break;
                const place_s here{order++, at.row};
                // The mark is cut off: "ER**~" is kept as "ER**".
                if (end[-1] == '~') patterns.push_back({here, CString(std::wstring(e, end - 1))});
                else plainAt.try_emplace(std::wstring(e, end), here);
                e = end;
            }
        }
    }
};

// Built on the first call and constant from then on, so pointers to places inside it stay valid
// between lookups.
const skeyIndex_s& skeyIndex() {
    static const skeyIndex_s index;
    return index;
}
}  // namespace

// Blanks around the key are ignored, on a copy. False means a key shorter than two characters or
// one that no entry accepts, and type is then left untouched. True can come with an empty type, so
// callers must not take an empty string for failure. Type may be null when only the answer
// matters.
bool uiPcfWriter_c::getComponentTypeFromSkey(const CString& rawSkey, CString* type) {
    CString skey = rawSkey;
    skey.Trim();
    if (skey.GetLength() < 2) return false;
    const skeyIndex_s& index = skeyIndex();
    auto plain = index.plainAt.find(skey.str());
    // With no plain entry the pointer starts null, and the patterns are then tried until one
    // accepts the key or the list ends.
    const skeyIndex_s::place_s* hit = plain == index.plainAt.end() ? nullptr : &plain->second;
    for (const skeyIndex_s::pattern_s& p : index.patterns) {
        // Patterns are stored in table order, so the first one past the plain entry ends the
        // search. "FLWN" stands above every pattern and leaves at the first; "TESW" has a plain
        // entry too, but "TE**" comes before it and decides.
        if (hit && p.place.order >= hit->order) break;
        if (matchSkeyPattern(skey, p.text)) {
            hit = &p.place;
            break;
        }
    }
    if (!hit) return false;
    if (type) *type = index.rowTypes[hit->row];
    return true;
}
