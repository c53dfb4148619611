/*
 * Writes tables of points or bends for the tubes of a route, as text or HTML, with an optional
 * index page and pictures of the tube parts. Both constructors do the whole job: they settle
 * format, folder and options and call writeTables, which turns away tubes it can't tabulate and
 * gives the rest to writeTube. Members carry what the steps share: the base path and text file
 * name of the tube at hand, the folder last accepted and the list of files written. Pictures have
 * to be on disk before the pages, because the page header looks for them.
 */
#include "fabrication/uiBendTableWriter.h"
#include "afx/suObArray.h"
#include "app/CAmApp.h"
#include "app/hostServices.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "fabrication/reportIds.h"
#include "fabrication/routeFittingsAtPoints.h"
#include "geom/mgLineIntersection.h"
#include "geom/mgUnitVector.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moModelRebuild.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "ui/uiDveSheet.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteOutputDlg.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "win/files.h"
#include "win/textFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

namespace {
constexpr int kMsgOldIndexPage = 17376;
constexpr int kMsgNoJpegLibrary = 17380;
constexpr int kMsgSplineInTube = 17449;
constexpr int kMsgTooFewSegments = 17450;
constexpr int kMsgCornerInTube = 17451;
constexpr int kStrTitle = 41609;
constexpr int kStrUnits = 41610;
constexpr int kStrConfiguration = 41611;
constexpr int kStrTubeLength = 41613;
constexpr int kStrPointCaption = 41614;
constexpr int kStrPageFooter = 41615;
constexpr int kStrHeading = 41616;
constexpr int kStrPointColumns = 41617;
constexpr int kStrBendColumns = 41618;
constexpr int kStrBendCaption = 41620;
constexpr int kStrRouteLength = 41621;
constexpr int kStrTextFile = 41622;
constexpr int kStrViewerFile = 41623;

// Bits of the host's bend-table option preference.
constexpr int kOptRelative = 1;
constexpr int kOptIndexPage = 2;
constexpr int kOptPictures = 4;
constexpr int kOptCommaDelimiter = 32;

// Whether the tube turns from one of its lines to the next with no arc
// between them: a corner no bender makes, whose table row would give a
// bend of radius 0. Lines in line with each other make no corner.
bool turnsWithoutBend(const std::vector<sgEntHandle>& segments) {
    bool bent = false, any = false;
    mgVector_c previous;
    for (const sgEntHandle& seg : segments) {
        if (seg.isValid() != 1 || seg.isExternal(1) || seg.isConstructionGeom()) continue;
        if (seg.getType() == sgEntHandle::typeArc) bent = true;
        if (seg.getType() != sgEntHandle::typeLine) continue;
        const sgLineHandle line(seg);
        const mgVector_c along = (line.getLineEndPoint() - line.getLineStartPoint()).normalised();
        // Both directions have length 1, so the cross product's length is the sine of the angle
        // between them: a right angle gives 1. Lines in line give 0 even when one is drawn
        // backwards, so the order of a line's ends doesn't matter here.
        if (any && !bent && previous.cross(along).length() > 1e-8) return true;
        previous = along;
        any = true;
        bent = false;
    }
    return false;
}

// The JPEG warning comes once per program run.
bool g_warnNoJpeg = true;

bool exists(const CString& path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

std::wstring htmlEscape(const std::wstring& s) {
    std::wstring out;
    for (wchar_t c : s) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A link to a file in the page's own folder: its name, percent-encoded as
// UTF-8, the bytes of the name the file has on disk (the code page would
// turn characters it lacks into "?", a file that is not there).
std::wstring linkTo(const CString& path) {
    std::string bytes = toUtf8(suFullPath_c(path).getNameWithExt().str());
    std::wstring out;
    for (unsigned char c : bytes) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<wchar_t>(c);
        } else {
            // Room for the percent sign, two hex digits and the closing zero. A space gives %20;
            // an a with umlaut, two bytes in UTF-8, gives %C3%A4.
            wchar_t hex[4];
            std::swprintf(hex, 4, L"%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The name a tube's files take: the file-name part of its name, without extension.
CString tubeFileName(const CString& name) {
    return suFullPath_c(name).getName();
}

// A lightweight component goes by its own name, any other by the tube's path; tubeFileName later
// cuts either down to the file-name part. Without a component the name is empty.
CString tubeName(const moFabRouteTubeRef_c* tube) {
    moComponent_c* comp = tube->getComponent();
    if (!comp) return CString();
    return comp->isLightWeightComponent(1) ? comp->name() : tube->getPathName();
}

// The model that holds the route: the route sub-assembly.
moModel_c* routeModelOwner(uiRouteFab_c* doc, moFabricatedRoute_c* route) {
    if (doc->getModel()) return doc->getModel();
    moComponent_c* comp = uiRouteFab_c::findRouteComponent(route, nullptr);
    return comp ? comp->getModel(0) : nullptr;
}
}  // namespace

// ---- construction -------------------------------------------------------------------

uiBendTableWriter_c::uiBendTableWriter_c(uiRouteFab_c* doc, uiRouteOutputDlg_c* page) {
    if (!doc || !page) return;
    m_relativeToStart = page->getRelativeCoords() > 0;
    m_indexPage = page->getIndexPage() > 0;
    m_savePictures = page->getSavePictures() > 0;
    m_format = page->getFormat();
    m_rowKind = page->getRowKind();
    m_delimiter = page->getDelim();
    uiModelDoc_c* pageDoc = page->getDocument();
    m_outputPath = pageDoc ? pageDoc->GetPathName() : CString();
    m_dir = suFullPath_c(m_outputPath).getDirectory();
    m_name = suFullPath_c(m_outputPath).getName();

    if (m_savePictures == 1 && m_format == 2) {
        // Opening the tube parts changes the selection; it is put back after.
        uiSelectionMan_c* sel = pageDoc ? pageDoc->getSelectionMan() : nullptr;
        std::vector<uoSelectedObj_c*> kept;
        if (sel)
            for (uoSelectedObj_c* item : sel->getSelectedObjects(uoSelType_component)) {
                kept.push_back(item->clone());
                sel->remove(item);
            }
        if (moFabricatedRoute_c* route = doc->getMoFabricatedRoute()) {
            // The configuration the tube pages are named after, so that they find their pictures.
            moModel_c* model = routeModelOwner(doc, route);
            CString config = model ? model->getCurrentConfiguration() : CString();
            std::vector<moFabRouteTubeRef_c*> tubes = route->getTubes();
            // Has to run before writeTables: writePageHeader puts in a picture only if its file is
            // already there.
            for (moFabRouteTubeRef_c* t : tubes) savePartPictures(t, doc, config);
        }
        for (uoSelectedObj_c* item : kept) {
            if (sel) sel->submit(item, 1, 0);
            else delete item;
        }
        writeTables(doc);
        // After saving pictures the file list is shown in a new sheet, and the calling page is not
        // given it. In the other case below, that page gets the list itself.
        if (uiDveSheet_c* sheet = uiDveSheet_c::getNewSheet(nullptr)) {
            sheet->addPage(new uiRouteOutputDlg_c(pageDoc, m_fileList));
            sheet->initDve(0, nullptr);
        }
        return;
    }
    writeTables(doc);
    page->setFileList(m_fileList);
}

uiBendTableWriter_c::uiBendTableWriter_c(uiRouteFab_c* doc, CString path, int rowKind, long* status) {
    uiEnvironment_c* env = uiEnvironment_c::get();
    if (!env || !status) return;
    *status = 0;
    int options = env->getInt(prefBendTableOptions);
    m_relativeToStart = (options & kOptRelative) ? 1 : 0;
    m_indexPage = (options & kOptIndexPage) ? 1 : 0;
    m_savePictures = (options & kOptPictures) ? 1 : 0;
    m_delimiter = (options & kOptCommaDelimiter) ? CString(L",") : CString();
    path.Trim();
    if (!path.IsEmpty() && path.Find(L'.') >= 0) {
        // The file's own extension decides, whatever its case.
        m_format = suFullPath_c(path).getExtension().CompareNoCase(L".txt") == 0 ? 0 : 1;
        m_outputPath = path;
    } else {
        // A path with no dot names no file. The tables are then text and go in a folder named
        // after the top assembly, next to that assembly's file.
        m_format = 0;
        uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
        m_outputPath = top ? top->GetPathName() : CString();
    }
    m_rowKind = rowKind;
    m_dir = suFullPath_c(m_outputPath).getDirectory();
    m_name = suFullPath_c(m_outputPath).getName();
    if (doc) writeTables(doc);
    // Status 2 means that a folder could not be used or that no tube page was opened, as when
    // every tube was turned away.
    if (m_folderFailed || m_tubeFiles == 0) *status = 2;
}

uiBendTableWriter_c::~uiBendTableWriter_c() = default;

// ---- the table walk ---------------------------------------------------------------

void uiBendTableWriter_c::writeTables(uiRouteFab_c* doc) {
    moFabricatedRoute_c* route = doc->getMoFabricatedRoute();
    if (!route) return;
    moModel_c* model = routeModelOwner(doc, route);
    m_units = model ? model->getDefaultLengthUnit() : moLengthUnit_c();
    // The zero test in valueText and the number format in writePageHeader also count on four
    // decimals, so the three must change together.
    m_units.setDecimals(4);
    CString unitName = m_units.getFullUnitName(1);
    CString config = model ? model->getCurrentConfiguration() : CString();

    file_t index;
    // The index page is opened before the tubes and stays open, since openTubeFile adds a row to
    // it for each tube page. If it can't be opened, index stays null and the tables are written
    // without it.
    if (m_indexPage && m_format != 0) {
        index = openIndexPage(config);
        writePageHeader(index.get(), m_format, unitName, config, 0, 0, 1);
    }

    // Tubes with a spline get no table; the route's own list is left alone.
    std::vector<moFabRouteTubeRef_c*> tubes = route->getTubes();
    // The route's length and the fitting at each sketch point, once for all
    // tubes.
    m_routeLength = 0.0;
    for (moFabRouteTubeRef_c* t : tubes)
        if (!t->getTubeSegments().empty()) {
            m_routeLength = route->getRouteLength(&t->getTubeSegments().front());
            break;
        }
    m_fittingAtPoint = routeFittingsAtPoints(route);
    // All tubes are searched for splines first, so these warnings come before any tube page is
    // written. A set will do, as one tube can hold several splines.
    std::set<moFabRouteTubeRef_c*> skipped;
    for (moFabRouteTubeRef_c* t : tubes)
        for (const sgEntHandle& e : t->getTubeSegments()) {
            if (e.getType() != sgEntHandle::typeSpline) continue;
            ui_MessageBox(ut_FormatString1(kMsgSplineInTube, tubeName(t)), MB_ICONEXCLAMATION);
            skipped.insert(t);
        }

    for (moFabRouteTubeRef_c* t : tubes) {
        if (skipped.count(t)) continue;
        CString name = tubeName(t);
        if (t->getTubeSegments().size() < 2) {
            ui_MessageBox(ut_FormatString1(kMsgTooFewSegments, name), MB_ICONEXCLAMATION);
            continue;
        }
        if (turnsWithoutBend(t->getTubeSegments())) {
            ui_MessageBox(ut_FormatString1(kMsgCornerInTube, name), MB_ICONEXCLAMATION);
            continue;
        }
        name = tubeFileName(name);
        // An empty tube name alone is accepted: in configuration "Default" the file is then called
        // "-Default". With both names empty only the dash would be left.
        if (name.IsEmpty() && config.IsEmpty()) continue;
        writeTube(doc, t, name, index.get());
    }

    if (m_indexPage && index) {
        writePageEnd(index.get());
        index->close();
    }
}

// Walks the segments in stored order and keeps what the next line needs: the radius of the last
// arc, the previous line's end in model coordinates (prevEnd) and, for bend rows, its start and
// direction less the origin (prevStart, prevDir). Point mode writes both ends of each line; bend
// mode writes the start, each meeting of two lines and the end. A tube of line, arc, line, arc,
// line thus has 6 point rows or 4 bend rows.
void uiBendTableWriter_c::writeTube(uiRouteFab_c* doc, moFabRouteTubeRef_c* tube, const CString& name,
                                    winTextFile_c* index) {
    moFabricatedRoute_c* route = doc->getMoFabricatedRoute();
    moModel_c* model = routeModelOwner(doc, route);
    CString config = model ? model->getCurrentConfiguration() : CString();
    CString unitName = m_units.getFullUnitName(1);
    const std::vector<sgEntHandle>& segs = tube->getTubeSegments();

    mgPoint_c origin, prevStart, prevEnd;
    mgVector_c prevDir;
    int relative = m_relativeToStart;
    double radius = 0.0;
    bool firstLine = true, opened = false;
    file_t main, text;
    const size_t count = segs.size();
    size_t n = 0;
    for (const sgEntHandle& segment : segs) {
        const sgEntHandle* seg = &segment;
        const bool last = ++n == count;
        if (!opened) {
            opened = true;
            // The page is opened first and, for HTML, a text file after it. openTubeFile notes the
            // text file's name, which writePageEnd prints at the foot of the page. Only the first
            // call gets the index, so a tube has one row there.
            main = openTubeFile(name, config, m_format, index);
            if (m_format != 0) text = openTubeFile(name, config, 0, nullptr);
            if (!main) continue;
            ++m_tubeFiles;
            double factor = m_units.unitsPerMetre();
            double first = route->getTubeLength(tube) * factor, second = m_routeLength * factor;
            writePageHeader(main.get(), m_format, unitName, config, first, second, 0);
            if (text) writePageHeader(text.get(), 0, unitName, config, first, second, 0);
        }
        bool usable = seg->isValid() == 1 && !seg->isExternal(1) && !seg->isConstructionGeom();
        if (seg->getType() == sgEntHandle::typeArc && usable) {
            // An arc writes no row. Its radius waits for the next line, whose bend row stands for
            // the corner between the two lines.
            radius = sgArcHandle(*seg).getRadius();
            continue;
        }
        if (seg->getType() != sgEntHandle::typeLine || !usable) continue;

        sgLineHandle line(*seg);
        mgPoint_c s = line.getLineStartPoint(), e = line.getLineEndPoint();
        int reversed = 0;
        // A sketch line may be drawn either way, so from the second line on the end nearer to the
        // previous line becomes its start.
        if (!firstLine) reversed = orientLine(s, e, prevEnd);
        prevEnd = e;
        sgPointHandle startPt = line.getStartPointHandle(), endPt = line.getEndPointHandle();
        moFabRouteFittingRef_c* f1 = fittingAtPoint(m_fittingAtPoint, startPt.getIndex());
        moFabRouteFittingRef_c* f2 = fittingAtPoint(m_fittingAtPoint, endPt.getIndex());
        if (reversed) std::swap(f1, f2);
        mgUnitVector_c u;
        if (firstLine) {
            if (!f1 && f2) {
                // prevEnd equals e at this point, so orientLine finds distance 0 there and swaps
                // any line that has a length. The tube then starts at the end with the fitting.
                reversed = orientLine(s, e, prevEnd);
                prevEnd = e;
            }
            double d = moFabRouteTubeRef_c::getActualEndPoint(f1, f2, &line, s, &u) + tube->getStartExtension();
            // The start is set anew at distance d from the other end, so the start extension
            // lengthens the tube here. The sign depends on reversed, since s and e have then
            // changed places. The last line's end is set the same way from s.
            s = reversed ? e + u * d : e - u * d;
        }
        if (last) {
            double d = moFabRouteTubeRef_c::getActualEndPoint(f1, f2, &line, e, &u) + tube->getEndExtension();
            e = reversed ? s - u * d : s + u * d;
        }
        if (relative) {
            // The first line's start, extension included, becomes the origin, so the table begins
            // at 0, 0, 0. With a start of (1, 2, 0) an end at (1, 2, 3) is written as (0, 0, 3).
            // The flag is a local copy: later lines keep this origin and the next tube takes its
            // own.
            origin = s;
            relative = 0;
        }
        s = s - origin.asVector();
        e = e - origin.asVector();
        if (m_rowKind == 0) {
            writePointRow(main.get(), m_format, s);
            writePointRow(main.get(), m_format, e);
            writePointRow(text.get(), 0, s);
            writePointRow(text.get(), 0, e);
        } else if (m_rowKind == 1) {
            mgPoint_c vertex;
            if (firstLine) {
                writeBendRow(main.get(), m_format, s, 0.0);
                writeBendRow(text.get(), 0, s, 0.0);
            } else {
                // The vertex is where the two lines would meet if drawn on past the arc. A line
                // from (0, 0, 0) to (1, 0, 0) and one from (1.1, 0.1, 0) to (1.1, 1, 0), joined by
                // an arc of radius 0.1, give the row (1.1, 0, 0) with radius 0.1.
                int kind = mg_LineIntLine(prevStart, prevDir, s, e - s, 1e-8, &vertex);
                // Lines in line with each other meet at their shared end.
                if (kind != mgLineIntPoint && kind != mgLineIntSkew) vertex = prevStart + prevDir;
                writeBendRow(main.get(), m_format, vertex, radius);
                writeBendRow(text.get(), 0, vertex, radius);
            }
            prevStart = s;
            prevDir = e - s;
        }
        firstLine = false;
    }
    // Start plus direction is the end of the last line, its extension included. It closes the bend
    // rows with radius 0, just as the start row opened them.
    prevStart = prevStart + prevDir;
    if (m_rowKind != 0) {
        writeBendRow(main.get(), m_format, prevStart, 0.0);
        writeBendRow(text.get(), 0, prevStart, 0.0);
    }
    if (main) {
        writePageEnd(main.get());
        main->write("\n\n");
        main->close();
    }
    if (text) text->close();
    // Otherwise the end of the index page, written after the last tube, would name this tube's
    // text file.
    m_textFileName.Empty();
}

// Squared distances sort the same way as distances and need no root. On a tie the ends stay put.
// The caller needs the result to swap the two fittings along with the ends.
int uiBendTableWriter_c::orientLine(mgPoint_c& s, mgPoint_c& e, const mgPoint_c& previousEnd) {
    double a = previousEnd.distanceSquared(s), b = previousEnd.distanceSquared(e);
    if (b >= a) return 0;
    std::swap(s, e);
    return 1;
}

// ---- files ------------------------------------------------------------------------

int uiBendTableWriter_c::useFolder(const CString& folder) {
    // The folder accepted last is not checked again. Names are compared as text, so the form with
    // a closing backslash that openIndexPage passes counts as a different folder.
    if (folder == m_currentFolder) return 1;
    if (!exists(folder)) CreateDirectoryW(folder);
    uint32_t attrs = GetFileAttributesW(folder);
    if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        ui_MessageBox(ut_FormatString1(kMsgReportFolderUnusable, folder), MB_ICONEXCLAMATION);
        m_folderFailed = 1;
        return 0;
    }
    m_currentFolder = folder;
    return 1;
}

uiBendTableWriter_c::file_t uiBendTableWriter_c::openIndexPage(const CString& config) {
    CString folder = m_dir + L"\\" + m_name + L"\\";
    if (!useFolder(folder)) return nullptr;
    CString page = folder + indexPageName(config) + L".html";
    // A page that is still there after the delete could not be removed, for instance because
    // another program holds it open. openTubeFile tests its files the same way but gives no
    // message.
    if (exists(page)) DeleteFileW(page);
    if (exists(page)) {
        ui_MessageBoxId(kMsgOldIndexPage, MB_ICONEXCLAMATION);
        return nullptr;
    }
    auto f = std::make_unique<winTextFile_c>();
    if (!f->open(page.str())) return nullptr;
    m_fileList.push_back(page);
    bannerPicture();
    return f;
}

// The banner links in the page headers use this name too, so the index file and the links to it
// stay in step.
CString uiBendTableWriter_c::indexPageName(const CString& config) const {
    const CString name = safeNamePart(config);
    return name.IsEmpty() ? CString(L"index") : name;
}

int uiBendTableWriter_c::bannerPicture() {
    // A negative value means that the banner has not been looked for yet. What counts is the copy
    // in the output folder, so one from an earlier run will do even if the logo itself is missing.
    if (m_banner >= 0) return m_banner;
    const CString folder = m_dir + L"\\" + m_name;
    const CString logo = ui_GetDataDir(1) + L"\\qm.gif", copy = folder + L"\\qm.gif";
    if (exists(logo) && useFolder(folder)) CopyFileW(logo, copy, 0);
    m_banner = exists(copy) ? 1 : 0;
    return m_banner;
}

// A tube's pages and its pictures both get their path here, which is how a page finds its
// pictures. Dots become dashes so that no part of the name passes for an extension: tube "a.b" in
// configuration "Default" gives "a-b-Default" in the output folder. The result is empty if that
// folder can't be used.
CString uiBendTableWriter_c::makeTubeBasePath(const CString& name, const CString& config) {
    CString changed = name;
    changed.Replace(L".", L"-");
    CString folder = m_dir + L"\\" + m_name;
    if (!useFolder(folder)) return CString();
    return folder + L"\\" + safeNamePart(suFullPath_c(changed).getNameWithExt()) + L"-" + safeNamePart(config);
}

// Returns null, with nothing added to the file list or the index, if the folder fails, an old file
// can't be removed or the new one can't be opened. m_basePath keeps its value afterwards, as
// writePageHeader looks for the tube's pictures under it.
uiBendTableWriter_c::file_t uiBendTableWriter_c::openTubeFile(const CString& name, const CString& config, int html,
                                                              winTextFile_c* index) {
    m_basePath = makeTubeBasePath(name, config);
    if (m_basePath.IsEmpty()) return nullptr;
    CString path = m_basePath + (html ? L".html" : L".txt");
    if (exists(path)) DeleteFileW(path);
    if (exists(path)) return nullptr;
    auto f = std::make_unique<winTextFile_c>();
    if (!f->open(path.str())) return nullptr;
    m_fileList.push_back(path);
    if (m_format != 0 && index) writeIndexRow(index, path);
    if (!html) m_textFileName = path;
    return f;
}

// ---- pictures -----------------------------------------------------------------------

int uiBendTableWriter_c::hasJpegLibrary() {
    if (exists(ui_GetQmlhostDir() + L"/qmljpeg.dll")) return 1;
    if (g_warnNoJpeg) {
        ui_MessageBoxId(kMsgNoJpegLibrary, MB_ICONEXCLAMATION);
        g_warnNoJpeg = false;
    }
    return 0;
}

// Opens the tube's part, rebuilds it, saves the copies and goes back to the earlier document. The
// opened part is picked up as the application's active document. A missing JPEG library costs only
// the .jpg; the .vprt is still saved.
void uiBendTableWriter_c::savePartPictures(moFabRouteTubeRef_c* tube, uiRouteFab_c* doc, const CString& config) {
    if (!m_savePictures) return;
    int jpeg = hasJpegLibrary();
    CAmApp* app = am_GetApp();
    uiModelDoc_c* before = app->activeRecipeDoc();
    if (!doc->openSelectedComponentFile(tube, before)) return;
    uiModelDoc_c* part = app->activeRecipeDoc();
    // The same name the tube's page looks the pictures up under.
    CString base = makeTubeBasePath(tubeFileName(part->GetPathName()), config);
    // These settings belong to the application, so they are put back once the part is closed.
    int oldState = app->getOverrideAskToSaveState(), oldAnswer = app->getOverrideAskToSaveAnswer();
    app->setOverrideAskToSaveState(2);
    app->setOverrideAskToSaveAnswer(7);
    // The part is brought up to date before its copies are taken; the
    // prompt above keeps the rebuild from being saved when it closes.
    moRebuildModel(part->getModel(), 0, 0, 0);
    if (!base.IsEmpty()) {
        if (part->saveAsCopy(base + L".vprt", 1)) m_fileList.push_back(base + L".vprt");
        if (jpeg && part->saveAsCopy(base + L".jpg", 1)) m_fileList.push_back(base + L".jpg");
    }
    app->closeDocument(part);
    app->setOverrideAskToSaveState(oldState);
    app->setOverrideAskToSaveAnswer(oldAnswer);
    if (before && app->findDocument(before->GetPathName()) == before) app->activateDocument(before);
}

// ---- page layout ----------------------------------------------------------------------

std::string uiBendTableWriter_c::toAnsi(const std::wstring& text, int format) {
    if (format != 0) return ::toAnsi(text);
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // For text files everything from an opening angle bracket to the next closing one is
        // dropped, so one caption string serves both formats. An opening bracket with no closing
        // one after it is kept.
        size_t close = text[i] == L'<' ? text.find(L'>', i) : std::wstring::npos;
        if (close != std::wstring::npos) {
            i = close;
            continue;
        }
        plain += text[i];
    }
    return ::toAnsi(plain);
}

void uiBendTableWriter_c::put(winTextFile_c* f, const std::wstring& text, int format) {
    if (f) f->write(toAnsi(text, format));
}

CString uiBendTableWriter_c::message(int id, const CString& arg, int format) const {
    return ut_FormatString1(id, format != 0 ? CString(htmlEscape(arg.str())) : arg);
}

// Gives the number a fixed count of decimals and pads it on the left to 16 characters. With 4
// decimals "12" becomes "12.0000" and "1.5" becomes "1.5000". Extra digits are cut, not rounded:
// "1.23456" becomes "1.2345". With a unit code above 3 the text comes back unchanged.
std::wstring uiBendTableWriter_c::formatNumber(const std::wstring& valueText, int unitCode, int decimals) {
    std::wstring t = valueText;
    if (unitCode > 3) return t;
    int p = std::min(decimals, 16);
    size_t dot = t.find(L'.');
    if (dot == std::wstring::npos) {
        t += L'.';
        t.append(static_cast<size_t>(std::min(p, 8)), L'0');
    } else {
        int have = static_cast<int>(t.size() - dot - 1);
        if (have > p) t.resize(dot + 1 + static_cast<size_t>(p));
        else t.append(static_cast<size_t>(std::min(p - have, 8)), L'0');
    }
    if (t.size() < 16) t.insert(0, 16 - t.size(), L' ');
    return t;
}

// The zero test is made in the model's unit, at half a step of the fourth decimal: with 1000 units
// per metre, -0.00000003 becomes -0.00003 and is written as zero. In text the delimiter follows
// each value, the last of a row included.
std::wstring uiBendTableWriter_c::valueText(double v, int format) const {
    // A value that shows as zero is written as zero, not as "-0.0000".
    if (std::fabs(v * m_units.unitsPerMetre()) < 0.5e-4) v = 0.0;
    std::wstring t = formatNumber(m_units.format(v, 0, 0, -1, 0).str(), m_units.getUnitCode(), m_units.decimals());
    if (format == 0) t += m_delimiter.str();
    return t;
}

// Underscores replace control characters and those Windows bars from file names: "A/B:1" becomes
// "A_B_1". Pass one part of a path, not a whole one, as its backslashes and colon would go too.
CString uiBendTableWriter_c::safeNamePart(const CString& name) {
    std::wstring s = name.str();
    for (wchar_t& c : s)
        if (c < 32 || std::wstring(L"<>:\"/\\|?*").find(c) != std::wstring::npos) c = L'_';
    return CString(s);
}

// The HTML form leaves its table open for the rows, and writePageEnd closes it. A length of 0, as
// the index page passes, gives no text; the lengths are shown in the text form only.
void uiBendTableWriter_c::writePageHeader(winTextFile_c* f, int format, const CString& unitName, const CString& config,
                                          double first, double second, int isIndex) {
    if (!f) return;
    auto number = [](double v) {
        CString s;
        s.Format(L"%.4f", v);
        return s;
    };
    CString title = message(kStrTitle, m_outputPath, format);
    CString units = unitName.IsEmpty() ? CString() : message(kStrUnits, unitName, format);
    CString conf = config.IsEmpty() ? CString() : message(kStrConfiguration, config, format);
    CString firstText = first > 0 ? message(kStrTubeLength, number(first), format) : CString();
    CString secondText = second > 0 ? message(kStrRouteLength, number(second), format) : CString();
    CString caption = ut_LoadString(m_rowKind != 0 ? kStrBendCaption : kStrPointCaption);
    if (format == 0) {
        put(f, (title + units + caption + conf + firstText + secondText + L"\n").str(), 0);
        return;
    }
    if (format != 1 && format != 2) return;
    put(f, L"<HTML>\n<HEAD>\n<TITLE>" + title.str() + L"</TITLE>\n</HEAD>\n<BODY BGCOLOR=#eeeeee>\n<CENTER>\n", format);
    if (format == 2) {
        std::wstring home = linkTo(indexPageName(config) + L".html");
        put(f, L"<TABLE WIDTH=100% BGCOLOR=#00639C border=0>\n<TR>\n", format);
        // Without the banner picture the cells stay empty: no link to a
        // picture that is not there.
        const std::wstring picture =
            bannerPicture() ? L"<a href=\"" + home + L"\"><IMG SRC=\"qm.gif\" BORDER=0 ALT=\"\"></a>" : L"";
        put(f, L"<TD ALIGN=LEFT>" + picture + L" </TD>\n", format);
        put(f, L"<TD ALIGN=RIGHT>" + picture + L" </TD>\n", format);
        put(f, L"</TR>\n</TABLE>\n", format);
    } else {
        put(f, L"<FONT SIZE=4>\n" + ut_LoadString(kStrHeading).str() + L"</FONT>\n", format);
    }
    CString deferred;
    if (format == 2 && m_savePictures) {
        CString picture = m_basePath + L".vprt", image = m_basePath + L".jpg";
        if (exists(picture) && !m_currentFolder.IsEmpty()) {
            if (exists(image)) {
                put(f,
                    L"<BR><a href=\"" + linkTo(picture) + L"\"><img src = \"" + linkTo(image) +
                        L"\" ALT=\"\"></A><BR><BR>\n",
                    format);
                put(f, L"<BR><BR>" + message(kStrViewerFile, picture, format).str(), format);
            } else if (!isIndex) {
                // With no .jpg to show, the viewer text waits and goes in below the title and
                // units.
                deferred = message(kStrViewerFile, picture, format);
            }
        }
    }
    put(f,
        L"<FONT SIZE=4>\n" + title.str() + L"<BR>\n" + units.str() + deferred.str() + caption.str() +
            L"</Font>\n<BR><BR>\n<TABLE WIDTH=50% BGCOLOR=#cccccc>\n",
        format);
    if (!isIndex) put(f, ut_LoadString(m_rowKind != 0 ? kStrBendColumns : kStrPointColumns).str(), format);
}

void uiBendTableWriter_c::writePointRow(winTextFile_c* f, int format, const mgPoint_c& p) {
    if (!f) return;
    std::wstring x = valueText(p.x(), format), y = valueText(p.y(), format), z = valueText(p.z(), format);
    if (format == 0) put(f, x + L"\t" + y + L"\t" + z + L"\n", format);
    else if (format == 1 || format == 2)
        put(f, L"<TR> <TD>" + x + L"</TD> <TD>" + y + L"</TD> <TD>" + z + L"</TD> </TR>\n", format);
}

void uiBendTableWriter_c::writeBendRow(winTextFile_c* f, int format, const mgPoint_c& p, double radius) {
    if (!f) return;
    std::wstring x = valueText(p.x(), format), y = valueText(p.y(), format), z = valueText(p.z(), format),
                 r = valueText(radius, format);
    if (format == 0) put(f, x + L"\t" + y + L"\t" + z + L"\t" + r + L"\n", format);
    else if (format == 1 || format == 2)
        put(f, L"<TR> <TD>" + x + L"</TD> <TD>" + y + L"</TD> <TD>" + z + L"</TD>  <TD>" + r + L"</TD></TR>\n", format);
}

void uiBendTableWriter_c::writePageEnd(winTextFile_c* f) {
    if (!f || (m_format != 1 && m_format != 2)) return;
    put(f, L"</TABLE>\n<BR><BR>\n", m_format);
    if (!m_textFileName.IsEmpty()) {
        const std::wstring& t = m_textFileName.str();
        // Keeps what follows the last backslash. If there is none, npos + 1 wraps to 0 and the
        // whole name is used.
        put(f, message(kStrTextFile, CString(t.substr(t.rfind(L'\\') + 1)), m_format).str(), m_format);
    }
    put(f, ut_LoadString(kStrPageFooter).str() + L"</CENTER>\n</BODY>\n</HTML>\n", m_format);
}

void uiBendTableWriter_c::writeIndexRow(winTextFile_c* f, const CString& page) {
    if (!f) return;
    CString n = suFullPath_c(page).getName();
    put(f, L"<TR><TD><a href=\"  " + linkTo(n + L".html") + L"\">" + htmlEscape(n.str()) + L" </a> </TD></TR>\n",
        m_format);
}
