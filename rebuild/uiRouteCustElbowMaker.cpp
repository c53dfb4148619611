/*
 * Decides how one route arc gets its elbow and carries the decision out. makeElbowForArc takes a
 * remembered decision if there is one; otherwise createCustomElbow asks the user, or chooses by
 * itself in a quiet run, and copies the library file. Then either useAlternateConfiguration puts a
 * library configuration on the component, or the component is pointed at the copy, fitted to the
 * arc and saved. m_treatment and m_radiusAnswer carry the decision between these methods.
 * Remembered decisions pass from maker to maker through addExistingElbows and takeExistingElbows.
 */
#include "rebuild/uiRouteCustElbowMaker.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moReplaceModel.h"
#include "rebuild/custElbowFiles.h"
#include "rebuild/custElbowIds.h"
#include "rebuild/exsitingElbow.h"
#include "rebuild/rtuiConfListDlg.h"
#include "rebuild/uiRouteCustElbowSave.h"
#include "resources/stringTable.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moDuctingRouteProperty.h"
#include "routing/moElbowFittingSpecification.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRoutingResourceTranslator.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace custElbowIds;

namespace {
// One tolerance serves both comparisons in findExistingElbow, the angle in radians and the bend
// radius in metres.
constexpr double kSameArcTol = 1e-8;
// In radians, and far tighter than kSameArcTol: a specification entry has to give practically the
// same angle as the arc.
constexpr double kSpecAngleTol = 1e-11;
// The starting distance in the search for the nearest bend radius, larger than any real
// difference, so the first accepted configuration becomes the pick.
constexpr double kNoPick = 9999999999.0;

// Bend radius and angle of the arc; 0 for a missing arc.
void arcParams(const sgEntHandle* arc, double* radius, double* angle) {
    *radius = *angle = 0.0;
    // Both results are already 0 here, so callers can tell a missing arc by testing for values
    // above 0.
    if (!arc || arc->getType() != sgEntHandle::typeArc || !arc->isValid()) return;
    sgArcHandle a(*arc);
    *radius = a.getRadius();
    *angle = a.getAngle();
}

// Writes a part model to its file (the file layer logs it).
int saveModel(moModel_c* model, const CString& path) {
    // The record only borrows the model, which stays with the caller. Type 1 is the one
    // loadPartModel insists on when the file is read again.
    docData_s d;
    d.type = 1;
    d.title = suFullPath_c(path).getName();
    d.model = model;
    std::string why;
    if (!saveDocumentFile(path.str(), d, &why)) {
        hostLogLine("file not written " + toUtf8(path.str()) + ": " + why);
        return 0;
    }
    return 1;
}

uiModelDoc_c* topDoc(const uiRouteFab_c* doc) {
    return ownTopDocument(doc);
}
}  // namespace

// One value shared by all makers and handed out by reference, so that the next elbow is offered
// the folder last used. createCustomElbow stores a whole file path in it; localFileName takes only
// the directory from that.
CString& uiRouteCustElbowMaker_c::customElbowFolder() {
    static CString folder;
    return folder;
}

// The arc is kept as a pointer, so the caller's handle must outlive the maker. A null fitting is
// accepted here and makes makeElbowForArc answer 0.
uiRouteCustElbowMaker_c::uiRouteCustElbowMaker_c(moFabRouteFittingRef_c* fitting, const sgEntHandle* arc,
                                                 uiRouteFab_c* doc, moFabricatedRoute_c* route,
                                                 moPipeSketchMap_c* pipeMap)
    : m_doc(doc), m_route(route), m_fitting(fitting), m_arc(arc), m_pipeMap(pipeMap),
      m_compRef(fitting ? fitting->getComponent() : nullptr) {}

// Only the pointers are copied, and the caller's list stays filled. They go to the tail in order,
// which matters because findExistingElbow takes the first match.
void uiRouteCustElbowMaker_c::addExistingElbows(suObList& list) {
    for (POSITION p = list.GetHeadPosition(); p;) m_existing.AddTail(list.GetNext(p));
}

int uiRouteCustElbowMaker_c::takeExistingElbows(suObList* list) {
    if (!list) return 0;
    // The list may still hold the pointers that addExistingElbows copied from it; emptying it
    // first keeps them from being listed twice.
    list->RemoveAll();
    for (POSITION p = m_existing.GetHeadPosition(); p;) list->AddTail(m_existing.GetNext(p));
    m_existing.RemoveAll();
    return list->GetCount();
}

// Play-back and regression runs have nobody to answer a dialog. Without an application object the
// run counts as an ordinary one.
int uiRouteCustElbowMaker_c::isQuietRun() const {
    CAmApp* app = am_GetApp();
    return app && (app->isPlayBackOn(false) || app->isRegressionTestOn()) ? 1 : 0;
}

int uiRouteCustElbowMaker_c::arcSegmentId() const {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    moBaseRouteProperty_c* p = map && m_arc ? map->getPropertyEx(m_arc) : nullptr;
    // An arc without a property gives -1, so such arcs are matched to remembered decisions by
    // angle and radius alone.
    return p ? static_cast<int>(p->routeSegmentId()) : -1;
}

// Builds the name of the local copy from the directory of folderPath and the name of the library
// file. For the name ell90 the tries are ell90_Local, ell90_Local1, ell90_Local2 and so on, each
// with the part extension. With vacant 0 the first of these is returned, whether it is taken or
// not.
CString uiRouteCustElbowMaker_c::localFileName(const CString& folderPath, const CString& libraryFile,
                                               int vacant) const {
    CString dir, name;
    m_doc->getDirectoryFromPath(dir, folderPath);
    m_doc->getFileNameFromPath(name, libraryFile);
    // The dot is dropped because the names put together below supply their own.
    const CString ext = custElbowFiles::partExtension().Mid(1);
    CString base = dir + L"\\" + name + L"_Local";
    CString path = base + L"." + ext;
    // A vacant name: neither a file there nor an open document of it.
    CAmApp* app = am_GetApp();
    // Open documents are looked up by name without folder, so one opened from elsewhere under the
    // same name also rules a candidate out.
    for (int n = 1;
         vacant && (custElbowFiles::exists(path) || (app && app->getOpenDocument(suFullPath_c(path).getName()))); ++n) {
        CString numbered;
        numbered.Format(L"%s%d.%s", base.GetString(), n, ext.GetString());
        path = numbered;
    }
    return path;
}

int uiRouteCustElbowMaker_c::endWithResult(int result) {
    // The elbow part is no document here: there is no selection of its own
    // to clear.
    return result;
}

// Answers 1 when the arc has been dealt with and 0 when it gets no elbow from here, be it through
// a failure, a formed bend or a cancelled dialog. The loop runs again only after an alternate
// elbow was refused.
int uiRouteCustElbowMaker_c::makeElbowForArc() {
    double radius = 0.0, angle = 0.0, size = 0.0;
    arcParams(m_arc, &radius, &angle);
    if (!m_route || !m_fitting || !m_doc) return endWithResult(0);
    m_route->getArcSize(m_arc, &size);
    std::unique_ptr<sgArcHandle> arc(m_arc && m_arc->getType() == sgEntHandle::typeArc ? new sgArcHandle(*m_arc)
                                                                                       : nullptr);
    CString routeFile, routeConfig;
    if (!arc || !m_route->getElbowFile(arc.get(), 0, &routeFile) ||
        !m_route->getElbowConfigName(arc.get(), &routeConfig))
        return endWithResult(0);
    CString result = m_fitting->getPathName(), config, libraryFile;
    double angleValue = 0.0;
    int retry = 0, remember = 0;
    for (;;) {
        // Each pass starts again from the route's own elbow file, since createCustomElbow may have
        // put the user's choice in its place.
        libraryFile = routeFile;
        // After a refusal the remembered decisions are passed over; the same record would
        // otherwise be found and refused again without end.
        if (!retry && findExistingElbow(&libraryFile, &config, &result)) {
            // A remembered decision of this step.
        } else {
            remember = 0;
            result = createCustomElbow(&libraryFile, &config, size, angle, radius, &angleValue, &remember);
            if (remember) {
                // The list holds bare pointers, so the record lives on after this method and
                // leaves the maker through takeExistingElbows.
                auto* rec = new exsitingElbow_s;
                rec->segmentId = arcSegmentId();
                rec->angle = angle;
                rec->bendRadius = radius;
                rec->treatment = m_treatment;
                rec->localFile = result;
                rec->libraryFile = libraryFile;
                rec->configurationName = config;
                rec->radiusAnswer = m_radiusAnswer;
                m_existing.AddTail(rec);
            }
        }
        // Neither choice needs an elbow part, so the component is left untouched.
        if (m_treatment == treatFormedBend || m_treatment == treatCancelled) return endWithResult(0);
        if (m_treatment != treatAlternate) break;
        if (useAlternateConfiguration(m_fitting, libraryFile, m_pipeMap, &config)) return endWithResult(1);
        const moModel_c* units = topDoc(m_doc) ? topDoc(m_doc)->getModel() : nullptr;
        moLengthUnit_c len = units ? units->getDefaultLengthUnit() : moLengthUnit_c();
        moAngleUserUnits_c ang = units ? units->getDefaultAngleUnit() : moAngleUserUnits_c();
        double first = 0.0, second = 0.0;
        // A duct elbow is described by its two sections instead of one size. If the sections
        // cannot be read, the message with the single size is used.
        if (m_route->isDuctingForSketchEntity(arc.get()) >= 1 &&
            m_route->getArcDuctSections(arc.get(), &first, &second))
            ui_MessageBox(
                ut_FormatStringN(kMsgAltRefusedDuct, {len.format(second, 1, 0, -1, 0), len.format(first, 1, 0, -1, 0),
                                                      len.format(radius, 1, 0, -1, 0), ang.format(angle, 1, 0, -1, 0)}),
                MB_ICONEXCLAMATION);
        else
            ui_MessageBox(
                ut_FormatStringN(kMsgAltRefused, {len.format(size, 1, 0, -1, 0), len.format(radius, 1, 0, -1, 0),
                                                  ang.format(angle, 1, 0, -1, 0)}),
                MB_ICONEXCLAMATION);
        // The refused choice is not taken again: the user is asked anew.
        retry = 1;
    }
    // A treatment that is neither custom nor one of those handled in the loop keeps the elbow as
    // it is and counts as done.
    if (m_treatment != treatCustom) return endWithResult(1);
    // An empty name is how createCustomElbow reports that there is no copy to use.
    if (result.IsEmpty()) return endWithResult(0);
    // Point the elbow at the copy. A copy that cannot be taken (a
    // remembered one deleted meanwhile) ends the arc here: the library
    // elbow the component still holds must not be saved in its place.
    if (!m_compRef || !moReplaceComponentModel(m_compRef, result, CString()).isOk()) return endWithResult(0);
    // Fetched only after the replacement, so that the steps below work on the copy and not on the
    // library elbow.
    moModel_c* model = m_compRef->getModel(0);
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    moBaseRouteProperty_c* prop = map ? map->getPropertyEx(m_arc) : nullptr;
    if (prop && prop->IsKindOf(RUNTIME_CLASS(moFabRouteProperty_c)) && model) {
        auto* fp = static_cast<moFabRouteProperty_c*>(prop);
        // A component model already noted on the segment is kept; only an empty entry is filled.
        if (fp->getRoutingComponentModel().IsEmpty()) fp->setRoutingComponentModel(model);
    }
    // angleValue is the full angle read from the copied configuration, and stays 0 for a
    // remembered decision. A 90 degree elbow cut to 45 thus stores 1.5708, while a remembered copy
    // on the same arc stores the arc's own 0.7854.
    m_fitting->setCustomAngle(std::max(angleValue, angle));
    m_fitting->setCustomFlag(1);
    m_fitting->setLibraryFile(libraryFile);
    if (!config.IsEmpty() && model) {
        const double brad = moElbowFittingSpecification_c::getBradForConfig(model, model->getCurrentConfiguration());
        // The arc takes the elbow's bend radius only if the check fails and the user answered yes.
        // This comes before customUpdate, so that the elbow is fitted to the arc in its final
        // shape.
        if (!m_fitting->checkBendRadius(m_arc, brad) && m_radiusAnswer == IDYES && map) {
            map->iSetBendRadiusOfArc(m_arc, brad);
            if (sgSketch* sk = m_route->getRouteSketch()) sk->update(nullptr, nullptr, nullptr, 1, 1, 0, 0);
        }
    }
    int out = 0;
    // If the fit fails, the copy is neither described nor saved.
    if (!m_fitting->customUpdate(m_pipeMap, &out, 0, 0, 0)) return endWithResult(0);
    m_route->refresh(1, 1, 0);
    // The copy keeps what its one configuration became (the arc's angle),
    // described and weighed as the cut part it is.
    if (model) {
        custElbowFiles::describeCut(model, libraryFile, angle);
        saveModel(model, m_compRef->file());
    }
    return endWithResult(1);
}

// A decision is reused only for the same segment with angle and bend radius both within 1e-8.
// Angles of 1.5708 and 1.5707963 differ by about 4e-6 and so do not match. On a match the
// treatment goes into m_treatment and the file names into the arguments, as if createCustomElbow
// had just run.
int uiRouteCustElbowMaker_c::findExistingElbow(CString* libraryFile, CString* config, CString* localFile) {
    double radius = 0.0, angle = 0.0;
    arcParams(m_arc, &radius, &angle);
    if (m_existing.IsEmpty() || !m_fitting || !m_arc || !(radius > 0) || !(angle > 0)) return 0;
    const int segment = arcSegmentId();
    exsitingElbow_s* found = nullptr;
    for (POSITION p = m_existing.GetHeadPosition(); p && !found;) {
        auto* rec = static_cast<exsitingElbow_s*>(m_existing.GetNext(p));
        if (rec->segmentId == segment && std::fabs(rec->angle - angle) < kSameArcTol &&
            std::fabs(rec->bendRadius - radius) < kSameArcTol)
            found = rec;
    }
    if (!found) return 0;
    m_treatment = found->treatment;
    if (libraryFile) *libraryFile = found->libraryFile;
    if (config) *config = found->configurationName;
    if (localFile) *localFile = found->localFile;
    // The local file and the radius answer matter to a custom elbow alone; for other treatments
    // m_radiusAnswer keeps its value.
    if (m_treatment != treatCustom) return 1;
    // If the remembered copy is gone, the plain local name beside the parent document is tried,
    // without a number. Nothing is copied here, so makeElbowForArc still ends the arc if no usable
    // file is there.
    if (localFile && !custElbowFiles::exists(*localFile)) {
        uiBaseDoc_c* parent = m_doc->getParentDoc();
        *localFile = localFileName(parent ? parent->GetPathName() : CString(), found->libraryFile, 0);
    }
    m_radiusAnswer = found->radiusAnswer;
    return 1;
}

// Settles treatment, library file and configuration, and for a custom elbow makes the local copy
// and strips it to that one configuration. Returns the path of the copy, the library file for the
// other treatments chosen by the user or set on the segment, or an empty name when no copy was
// made. angleValue is written only when the angle of the kept configuration can be read.
CString uiRouteCustElbowMaker_c::createCustomElbow(CString* libraryFile, CString* config, double size, double angle,
                                                   double bendRadius, double* angleValue, int* remember) {
    CString result;
    if (remember) *remember = 0;
    const moModel_c* units = topDoc(m_doc) ? topDoc(m_doc)->getModel() : nullptr;
    const int equation = isBendRadiusDrivenByEquation();
    const int quiet = isQuietRun();
    // A reference, so what is assigned to it below lasts beyond this maker.
    CString& folder = customElbowFolder();
    uiBaseDoc_c* parent = m_doc->getParentDoc();
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    moBaseRouteProperty_c* prop = map ? map->getPropertyEx(m_arc) : nullptr;
    auto* fabProp = prop && prop->IsKindOf(RUNTIME_CLASS(moFabRouteProperty_c))
                        ? static_cast<moFabRouteProperty_c*>(prop)
                        : nullptr;
    CString local;
    for (;;) {
        // Only the first elbow, or one that follows an emptied name, starts from the parent
        // document's folder.
        if (folder.IsEmpty() && parent) folder = parent->GetPathName();
        local = localFileName(folder, *libraryFile, 1);
        if (!quiet) {
            CString identifier;
            m_route->getArcComponentIdentifier(m_arc, &identifier);
            int warning = m_route->getArcBendSetting(m_arc) > 0 ? 1 : 0;
            // The dialog edits the name without its dot and extension.
            CString shown = local.Left(std::max(0, local.GetLength() - 7));
            if (fabProp) {
                // A segment already marked as a formed bend is settled without asking the user.
                if (fabProp->isFormBendSegment(m_arc)) {
                    m_treatment = treatFormedBend;
                    return *libraryFile;
                }
                int mode = 0;
                if (fabProp->getBendsAndElbowsSpec(&mode, nullptr) && mode == 1 && m_specPending) {
                    CString specFile, specConfig;
                    int formed = 0;
                    if (lookUpBendsAndElbowsSpec(size, bendRadius, angle, &specFile, &specConfig, &formed)) {
                        // Cleared once the specification has answered, so that a further pass goes
                        // to the dialog instead of getting the same answer.
                        m_specPending = 0;
                        if (formed) {
                            m_treatment = treatFormedBend;
                            return *libraryFile;
                        }
                        *libraryFile = specFile;
                        *config = specConfig;
                        // No copy is made on this path: the file and configuration go back through
                        // the arguments, with an empty name as the result.
                        return CString();
                    }
                }
            }
            uiRouteCustElbowSave dlg(shown, *libraryFile, size, bendRadius, angle, &identifier, m_treatment, units,
                                     warning, equation, prop);
            hostLogLine("rendering kept on");
            const int answer = dlg.doModalAt(dlgRect_s{});
            hostLogLine("rendering kept off");
            // Any answer but OK cancels, and the remember flag stays at 0, so a cancelled dialog
            // is not repeated for later arcs.
            if (answer != 1) {
                m_treatment = treatCancelled;
                return CString();
            }
            int rememberIt = 0;
            CString chosenLibrary;
            dlg.getResults(&local, &chosenLibrary, config, &m_treatment, &rememberIt);
            if (remember) *remember = rememberIt;
            // Made absolute before the comparison below, since a relative name would differ from
            // the full path even for the same file.
            chosenLibrary = custElbowFiles::absoluteLibraryPath(chosenLibrary);
            if (m_treatment == treatAlternate && chosenLibrary.CompareNoCase(*libraryFile) != 0)
                m_fitting->setChangedFileFlag(1);
            // The whole path is kept. An emptied name clears it, and the next pass then falls back
            // to the parent document's folder.
            folder = local;
            if (!chosenLibrary.IsEmpty()) *libraryFile = chosenLibrary;
            if (fabProp) fabProp->setFormedBendWarning(dlg.getFormedBendWarning());
            // The other treatments use the library file itself, so nothing is copied for them.
            if (m_treatment != treatCustom) return *libraryFile;
            if (local.IsEmpty()) continue;
            m_radiusAnswer = dlg.getRadiusAnswer();
        } else {
            // A quiet run takes the first library configuration that can be cut to the arc, and
            // gives up if there is none.
            m_treatment = treatCustom;
            if (!findCustomConfiguration(*libraryFile, angle, bendRadius, size, config)) return CString();
        }
        // Each refusal below starts another pass; a quiet run has nobody to
        // change the answer, so it ends at once, without a box.
        if (config->IsEmpty()) {
            if (quiet) return CString();
            ui_MessageBoxId(kMsgNoConfiguration, MB_ICONSTOP);
            continue;
        }
        CAmApp* app = am_GetApp();
        // localFileName offered a vacant name, but the user may have typed another, so it is
        // tested again before the file is overwritten.
        if (app && app->getOpenDocument(suFullPath_c(local).getName())) {
            if (quiet) return CString();
            ui_MessageBoxId(kMsgLocalNameOpen, MB_ICONEXCLAMATION);
            continue;
        }
        // The last argument 0 lets the copy replace an existing file, which a typed name may well
        // point to.
        if (!CopyFileW(libraryFile->GetString(), local.GetString(), 0)) {
            if (quiet) return CString();
            ui_MessageBox(ut_FormatStringN(kMsgCopyFailed, {CString(L"Elbow"), *libraryFile}), MB_ICONEXCLAMATION);
            continue;
        }
        // CopyFileW carries the attributes over. A read-only library file would give a read-only
        // copy, and the later saves to it would fail.
        SetFileAttributesW(local.GetString(), FILE_ATTRIBUTE_NORMAL);
        // The route's own copy: it goes with the route when no saved
        // document keeps it.
        if (m_route) m_route->noteGeneratedPartFile(winFiles_c::get().absolute(local.str()));
        break;
    }
    m_fitting->setLibraryFile(*libraryFile);
    std::unique_ptr<moModel_c> copy = custElbowFiles::loadPartModel(local);
    if (!copy) return CString();
    moConfigurationMgr_c* mgr = copy->configurationMgr();
    // When the copied file lacks the configuration, it stays exactly as copied and its path is
    // still returned.
    if (mgr->getConfigFromList(*config) >= 0) {
        // Made current before the others are removed, because the configuration current until now
        // may be among them.
        mgr->setCurConfig(*config);
        std::vector<CString> names;
        mgr->getConfigurationsList(3, 1, &names);
        for (const CString& n : names) {
            // The angle dimension of the arc feature is asked first; the values of the elbow
            // specification serve only where that cannot be read.
            if (n == *config) {
                double a = 0.0;
                if (moRoutingResourceTranslator_c::getValueOfDimension(copy.get(), n, kRtStrAngle, kRtStrArcFeature,
                                                                       &a) ||
                    moElbowFittingSpecification_c::configValues(copy.get(), n, nullptr, nullptr, &a))
                    if (angleValue) *angleValue = a;
            } else {
                mgr->removeConfig(n);
            }
        }
        // Looked up afresh, since the removals above may have shifted the positions in the list.
        const int index = mgr->getConfigFromList(*config);
        const auto* kept = mgr->getConfiguration(index);
        // Unless bit 0 is set and an alternate name is present, the configuration's own name
        // becomes its alternate name and bit 0 is added. The other bits stay: flags of 4 become 5.
        if (kept && !((kept->flags & 1) && !kept->alternateName.IsEmpty())) {
            mgr->setAlternateName(*config, kept->name);
            mgr->setConfigFlags(*config, kept->flags | 1);
        }
        saveModel(copy.get(), local);
    }
    return local;
}

// Size and bend radius are accepted but not compared: an entry is matched by its angle alone.
// Answers 1 when the specification settles the arc and 0 when the user still has to be asked.
int uiRouteCustElbowMaker_c::lookUpBendsAndElbowsSpec(double, double, double angle, CString* libraryFile,
                                                      CString* config, int* formedBend) {
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    moBaseRouteProperty_c* prop = map ? map->getPropertyEx(m_arc) : nullptr;
    if (!prop || !prop->IsKindOf(RUNTIME_CLASS(moFabRouteProperty_c))) return 0;
    std::vector<BendsAndElbowsSpec> entries;
    int mode = 0;
    static_cast<moFabRouteProperty_c*>(prop)->getBendsAndElbowsSpec(&mode, &entries);
    for (const BendsAndElbowsSpec& e : entries) {
        if (std::fabs(e.angle - angle) > kSpecAngleTol) continue;
        // Treatment 0 names a library elbow and 1 a formed bend, which leaves file and
        // configuration untouched. Treatment 2 ends the search without an answer; other values let
        // a later entry with the same angle decide.
        switch (e.treatment) {
        case 0:
            if (config) *config = e.configurationName;
            if (libraryFile) *libraryFile = uiEnvironment_c::get()->getRouteLibPath(0) + L"\\" + e.libraryFile;
            if (formedBend) *formedBend = 0;
            return 1;
        case 1:
            if (formedBend) *formedBend = 1;
            return 1;
        case 2:
            if (formedBend) *formedBend = 0;
            return 0;
        default: break;
        }
    }
    return 0;
}

// Takes the first configuration in list order that the check accepts, not the nearest one. An
// answer of 0 covers both an unreadable file and a part in which none fits.
int uiRouteCustElbowMaker_c::findCustomConfiguration(const CString& libraryFile, double angle, double bendRadius,
                                                     double size, CString* config) {
    std::unique_ptr<moModel_c> model = custElbowFiles::loadPartModel(libraryFile);
    if (!model) return 0;
    if (config) config->Empty();
    std::vector<CString> names;
    model->configurationMgr()->getConfigurationsList(3, 1, &names);
    moElbowFittingSpecification_c spec(size, angle, bendRadius, CString(), 0);
    for (const CString& n : names) {
        double a = 0.0, r = 0.0;
        if (spec.iCheckConfigurationForCustom(model.get(), n, &a, &r, 0)) {
            if (config) *config = n;
            return 1;
        }
    }
    return 0;
}

// Puts a ready configuration of the library part on the fitting's component and bends the arc to
// suit it. A configuration passed in is used without a fit check; an empty one is chosen here and
// handed back. Answers 0 when nothing fits, the user cancels the list or the final update fails,
// and makeElbowForArc then asks again.
int uiRouteCustElbowMaker_c::useAlternateConfiguration(moFabRouteFittingRef_c* fitting, const CString& libraryFile,
                                                       moPipeSketchMap_c* pipeMap, CString* config) {
    moComponent_c* comp = fitting ? fitting->getComponent() : nullptr;
    // The handle from getArc is owned here and released on every return.
    std::unique_ptr<sgArcHandle> arc(fitting ? fitting->getArc() : nullptr);
    if (!fitting || !fitting->isElbow() || !comp || !arc) return 0;
    const double radius = arc->getRadius(), angle = arc->getAngle();
    std::unique_ptr<moModel_c> model = custElbowFiles::loadPartModel(libraryFile);
    if (!model || !config) return 0;
    moConfigurationMgr_c* mgr = model->configurationMgr();
    if (config->IsEmpty()) {
        double size = 0.0;
        m_route->getArcSize(arc.get(), &size);
        CString arcId;
        m_route->getArcComponentIdentifier(arc.get(), &arcId);
        std::vector<CString> names, accepted;
        mgr->getConfigurationsList(3, 1, &names);
        moElbowFittingSpecification_c spec(size, angle, radius, CString(), 0);
        double best = kNoPick;
        int pick = -1;
        // Accepted configurations compete by distance from the arc's bend radius. For an arc of
        // 0.15, radii of 0.10 and 0.16 are 0.05 and 0.01 away, so the second is picked. At equal
        // distance, a later one takes over only if its identifier matches the arc's.
        for (const CString& n : names) {
            double r = 0.0;
            if (!spec.iCheckConfigurationForAlternate(model.get(), n, &r, isBendRadiusDrivenByEquation())) continue;
            accepted.push_back(n);
            const double d = std::fabs(r - radius);
            CString id;
            if (d < best) {
                best = d;
                // The index counts accepted configurations, not names, because it is used on the
                // list the user is shown.
                pick = static_cast<int>(accepted.size()) - 1;
            } else if (d == best && !arcId.IsEmpty() && custElbowFiles::configurationIdentifier(model.get(), n, &id) &&
                       id.CompareNoCase(arcId) == 0) {
                pick = static_cast<int>(accepted.size()) - 1;
            }
        }
        if (accepted.empty()) return 0;
        // A single candidate leaves nothing to choose, and a quiet run takes the nearest without
        // the list.
        if (accepted.size() == 1 || isQuietRun()) {
            *config = accepted[static_cast<size_t>(std::max(pick, 0))];
        } else {
            rtuiConfListDlg_c chooser(ut_LoadString(kStrChooserTitle), ut_LoadString(kStrChooserPrompt), nullptr);
            chooser.m_names = &accepted;
            chooser.setInitialSelection(std::max(pick, 0));
            if (chooser.DoModal() != 1) return 0;
            *config = chooser.m_selected;
        }
    }
    if (config->IsEmpty()) return 0;
    // From here on the stored name is used, so a choice that the part does not know ends with 0
    // before anything is changed.
    const auto* c = mgr->getConfiguration(mgr->getConfigFromList(*config));
    if (!c || c->name.IsEmpty() || (c->name.GetLength() > 1 && c->name.GetAt(1) == L'?')) return 0;
    const CString name = c->name;
    const double brad = moElbowFittingSpecification_c::getBradForConfig(model.get(), name);
    // A radius of practically 0 means none could be read, and the arc then keeps its own.
    if (brad > 1e-8 && m_route->getPropertySketchMap())
        m_route->getPropertySketchMap()->iSetBendRadiusOfArc(arc.get(), brad);
    m_route->changeCompConfig(comp, name);
    moModel_c* current = comp->getModel(0);
    // Changing the configuration is enough when the component already uses this library file. If
    // its file or current configuration still differs, as after a choice of another file, the
    // whole model is replaced.
    if (comp->file().CompareNoCase(libraryFile) != 0 || !current ||
        current->getCurrentConfiguration().CompareNoCase(name) != 0)
        moReplaceComponentModel(comp, libraryFile, name);
    fitting->setFilletDiameter(name, m_route);
    // The sketch is solved with the new radius before the fitting is updated, so that the elbow is
    // placed on the changed arc.
    if (sgSketch* sk = m_route->getRouteSketch()) sk->update(nullptr, nullptr, nullptr, 1, 1, 0, 0);
    int out = 0;
    const int fitted = fitting->update(pipeMap, &out, 0, 0);
    // Only a successful fit wipes the custom marks that an earlier custom elbow may have left on
    // this fitting.
    if (fitted) {
        fitting->setCustomFlag(0);
        fitting->setCustomAngle(0.0);
        fitting->setLibraryFile(CString());
    }
    return fitted;
}

int uiRouteCustElbowMaker_c::getConfigurationIdentifier(const moComponent_c* comp, const CString& config,
                                                        CString* value) const {
    return custElbowFiles::configurationIdentifier(comp ? comp->getModel(0) : nullptr, config, value);
}

int uiRouteCustElbowMaker_c::isBendRadiusDrivenByEquation() const {
    // The host keeps no equations among the route's dimensions: a bend
    // radius is never driven by one.
    return 0;
}
