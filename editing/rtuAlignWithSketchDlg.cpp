/*
 * Lets the user pick which of two components get aligned with the route sketch, showing each
 * choice as a coloured selection. OnInitDialog settles which components qualify and offers them;
 * each click then goes through check(), which adds or drops the highlight and rewrites the
 * message. The list of offered components outlives the highlights, so a component unchecked along
 * the way can still be released at the end. OnOK applies the choice and then closes through
 * OnCancel, which clears the highlights in either case.
 */
#include "editing/rtuAlignWithSketchDlg.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiSketchAligner.h"
#include "ui/uoHighLightColorData.h"
#include "ui/uoSelectedObj.h"

#include <string>
#include <vector>

namespace {
constexpr int kFirstLabel = 59987;
constexpr int kSecondLabel = 59988;
// These two are string ids, not control ids: the component's name is put into the string, which
// becomes the text of its check box.
constexpr int kAlignFitting = 25612;
constexpr int kAlignReference = 25611;

CString cut(const CString& name) {
    // A 60-character name is cut to its first 50; a shorter one comes back whole, since substr
    // stops at the end.
    return CString(name.str().substr(0, rtuAlignWithSketchDlg_c::kNameChars).c_str());
}

CString nameOf(const moComponent_c* c) {
    return c ? c->name() : CString();
}

CString format(int id, const CString& a, const CString& b) {
    return ut_FormatStringN(id, {a, b});
}

// The component in the assembly that a component or a chain stands for.
const moComponent_c* held(const moComponent_c* c) {
    // A chain without a reference stands for itself, so the answer is null only for a null
    // argument.
    if (!c || !c->IsKindOf(RUNTIME_CLASS(moChainComponent_c))) return c;
    const moComponent_c* reference = static_cast<const moChainComponent_c*>(c)->getReference();
    return reference ? reference : c;
}

// The component of an object already selected that stands for the same
// component, as the person picked it (through its sub-assemblies), or the
// component itself.
moComponent_c* asSelected(const uiSelectionMan_c* selection, moComponent_c* comp) {
    for (uoSelectedObj_c* item : selection->items()) {
        moComponent_c* picked = item ? item->getLocaleComponent() : nullptr;
        // Both sides go through held(), so a chain and the plain component it refers to count as
        // equal. The first match in selection order wins.
        if (picked && held(picked) == held(comp)) return picked;
    }
    return comp;
}
}  // namespace

// Given (null, B), B becomes the first reference and the second is null. Without an application
// there is no document, and then nothing is offered or highlighted.
rtuAlignWithSketchDlg_c::rtuAlignWithSketchDlg_c(uiSketchAligner_c* source, uiSketchAligner_c* aligner,
                                                 uiSketchAligner_c* model, moComponent_c* first, moComponent_c* second,
                                                 void* parent)
    : su_CDialog(kTemplate, parent), m_source(source), m_aligner(aligner), m_model(model),
      m_doc(am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr), m_firstRef(first ? first : second),
      m_secondRef(first ? second : nullptr) {}

rtuAlignWithSketchDlg_c::~rtuAlignWithSketchDlg_c() = default;

// A model in fitting mode is not enough: without a source the dialog works on the references
// instead, and OnInitDialog only changes the labels and message for it.
int rtuAlignWithSketchDlg_c::isFittingMode() const {
    return m_model && m_model->isFittingMode() && m_source ? 1 : 0;
}

// The slot must be empty on entry, because its pointer is overwritten. Without a selection manager
// or a component nothing is recorded, and OK and Cancel then pass over that slot.
void rtuAlignWithSketchDlg_c::offer(int second, moComponent_c* comp) {
    uiSelectionMan_c* selection = m_doc ? m_doc->getSelectionMan() : nullptr;
    uoSelectedObj_c*& sel = second ? m_secondSel : m_firstSel;
    if (!selection || !comp) return;
    // The component is recorded as given, for the aligner, while the highlight below goes to the
    // instance the user picked.
    m_offered[second ? 1 : 0] = comp;
    moComponent_c* on = asSelected(selection, comp);
    sel = new uoSelectedObj_c(uoSelType_component, on);
    sel->setComponents(on);
    sel->setSpecialHighLightData(new uoHighLightColorData_c(second ? kSecondColour : kFirstColour));
    selection->submit(sel, 1, 1);
    hostLogLine("component highlighted " + toUtf8(comp->name().str()) + " colour " +
                std::to_string(sel->getHighlightColour()));
}

// The argument refers to the member itself, so clearing it here lets check() offer the component
// again later. An empty slot is left alone, which makes a second call harmless.
void rtuAlignWithSketchDlg_c::drop(uoSelectedObj_c*& sel) {
    uiSelectionMan_c* selection = m_doc ? m_doc->getSelectionMan() : nullptr;
    if (!sel) return;
    moComponent_c* comp = sel->getLocaleComponent();
    if (selection) selection->remove(sel);
    sel = nullptr;
    if (comp) hostLogLine("component highlight cleared " + toUtf8(comp->name().str()));
}

int rtuAlignWithSketchDlg_c::OnInitDialog() {
    m_firstChecked = m_secondChecked = 1;
    if (m_doc) {
        if (isFittingMode()) {
            moComponent_c* comps[2] = {m_source->getComponent(0), m_source->getComponent(1)};
            // In fitting mode the source decides the components, so the references from the
            // constructor are discarded and only alignable components are put back.
            m_firstRef = m_secondRef = nullptr;
            for (int i = 0; i < 2; ++i) {
                const int box = i ? kSecondCheck : kFirstCheck;
                if (comps[i] && m_model->isAlignable(comps[i])) {
                    SetDlgItemText(box, ut_FormatString1(kAlignFitting, comps[i]->name()));
                    (i ? m_secondRef : m_firstRef) = comps[i];
                    SetDlgItemText(kFirstLabel, ut_LoadString(25613));
                    SetDlgItemText(kSecondLabel, ut_LoadString(58503));
                    offer(i, comps[i]);
                } else {
                    ShowControl(box, 0);
                    ShowControl(i ? kSecondSwatch : kFirstSwatch, 0);
                }
            }
        } else if (m_firstRef || m_secondRef) {
            if (m_model && m_model->isFittingMode()) {
                SetDlgItemText(kFirstLabel, ut_LoadString(58413));
                SetDlgItemText(kSecondLabel, ut_LoadString(58414));
                SetDlgItemText(kMessageLine, ut_LoadString(25610));
            }
            moComponent_c* refs[2] = {m_firstRef, m_secondRef};
            for (int i = 0; i < 2; ++i) {
                const int box = i ? kSecondCheck : kFirstCheck;
                // A reference aligns itself with the sketch of the route
                // that holds it.
                if (refs[i] && isRouteAssembly(refs[i]->parent())) {
                    SetDlgItemText(kFirstLabel, ut_LoadString(58413));
                    SetDlgItemText(kSecondLabel, ut_LoadString(58414));
                    SetDlgItemText(box, ut_FormatString1(kAlignReference, refs[i]->name()));
                    offer(i, refs[i]);
                } else {
                    // The hidden box must also count as unchecked, because the reference-mode
                    // message looks only at the check states and not at which references exist.
                    ShowControl(box, 0);
                    ShowControl(i ? kSecondSwatch : kFirstSwatch, 0);
                    (i ? m_secondChecked : m_firstChecked) = 0;
                }
            }
        }
        QmlGrModelRefresh(m_doc);
    }
    CheckDlgButton(kFirstCheck, m_firstChecked);
    CheckDlgButton(kSecondCheck, m_secondChecked);
    updateMessageText();
    return 0;
}

void rtuAlignWithSketchDlg_c::OnButtonClicked(int id) {
    if (id == kFirstCheck) OnFirstComponentCheck();
    if (id == kSecondCheck) OnSecondComponentCheck();
}

// The state is read back from the control first. Offering only into an empty slot keeps a
// component from being submitted twice; without a document only the state and the message change.
void rtuAlignWithSketchDlg_c::check(int second) {
    int& state = second ? m_secondChecked : m_firstChecked;
    uoSelectedObj_c*& sel = second ? m_secondSel : m_firstSel;
    moComponent_c* comp = second ? m_secondRef : m_firstRef;
    state = IsDlgButtonChecked(second ? kSecondCheck : kFirstCheck);
    if (m_doc && m_doc->getSelectionMan()) {
        if (state && !sel) offer(second, comp);
        if (!state) drop(sel);
    }
    updateMessageText();
    if (m_doc) QmlGrModelRefresh(m_doc);
}

void rtuAlignWithSketchDlg_c::OnFirstComponentCheck() {
    check(0);
}

void rtuAlignWithSketchDlg_c::OnSecondComponentCheck() {
    check(1);
}

// The component to be aligned is named first: with only the first checked in reference mode, 25608
// gets (a, b), with only the second it gets (b, a). Fitting mode with neither component given
// yields an empty text.
CString rtuAlignWithSketchDlg_c::messageFor(int fitting, int firstGiven, int secondGiven, int firstChecked,
                                            int secondChecked, const CString& firstName, const CString& secondName) {
    const CString a = cut(firstName), b = cut(secondName);
    if (!fitting) {
        if (firstChecked && secondChecked) return ut_LoadString(25609);
        if (firstChecked) return format(25608, a, b);
        if (secondChecked) return format(25608, b, a);
        return ut_LoadString(25610);
    }
    if (firstGiven && secondGiven) {
        if (firstChecked && secondChecked) return ut_LoadString(25621);
        // Two strings with the same pair of names are joined with nothing between them.
        if (firstChecked) return CString((format(25626, a, b).str() + format(25627, a, b).str()).c_str());
        if (secondChecked) return CString((format(25626, b, a).str() + format(25627, b, a).str()).c_str());
        return ut_LoadString(25629);
    }
    if (firstGiven) return ut_FormatString1(firstChecked ? 25625 : 25622, a);
    if (secondGiven) return secondChecked ? ut_FormatString1(25615, b) : ut_LoadString(25629);
    return CString();
}

void rtuAlignWithSketchDlg_c::updateMessageText() {
    SetDlgItemText(kMessageLine, messageFor(isFittingMode(), m_firstRef ? 1 : 0, m_secondRef ? 1 : 0, m_firstChecked,
                                            m_secondChecked, nameOf(m_firstRef), nameOf(m_secondRef)));
    hostLogLine("dialog " + std::to_string(kTemplate) + " message " + toUtf8(GetDlgItemText(kMessageLine).str()));
}

void rtuAlignWithSketchDlg_c::OnOK() {
    if (isFittingMode() && m_aligner) {
        // Unchecked fittings are passed on too, with 0, so that the aligner releases them.
        if (m_offered[0]) m_aligner->align(m_firstChecked, m_offered[0]);
        if (m_offered[1]) m_aligner->align(m_secondChecked, m_offered[1]);
    } else if (!isFittingMode()) {
        // A filled selection slot shows that the reference was offered and is still highlighted; a
        // hidden one never gets that far.
        if (m_firstSel && m_firstRef && m_firstChecked) m_firstRef->alignWithSketch();
        if (m_secondSel && m_secondRef && m_secondChecked) m_secondRef->alignWithSketch();
    }
    // This has to be set before OnCancel runs, which would otherwise release the fittings just
    // aligned.
    m_applied = 1;
    OnCancel();
}

void rtuAlignWithSketchDlg_c::OnCancel() {
    for (int i = 0; i < 2; ++i) {
        if (!m_offered[i]) continue;
        // Only a real cancel releases the component; after OK the loop merely removes the
        // highlights.
        if (!m_applied && m_aligner) m_aligner->align(0, m_offered[i]);
        drop(i ? m_secondSel : m_firstSel);
    }
    if (m_model && m_doc) QmlGrModelRefresh(m_doc);
    su_CDialog::OnCancel();
}
