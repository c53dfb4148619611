/*
 * Presents a dimension whose record lives either in a sketch, reached by index, or in the object
 * itself as m_own. Reads go through getRecord, which picks the source, and a value set outside a
 * sketch goes to m_own. addToSketch and detachFromSketch move the record between the two places.
 * makeRefDimTwoEnt builds a dimension outside any sketch and files it in its model's detail
 * cabinet, which the destructor takes it out of.
 */
#include "model/moDisplayDim.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moDetailCabinet.h"
#include "model/moModel.h"
#include "model/moRefEntityTag.h"
#include "sketch/sgSketch.h"

#include <string>

IMPLEMENT_DYNAMIC(moDisplayDim_c, CObject)

moDisplayDim_c::moDisplayDim_c(sgSketch* sketch, int index, const CString& name)
    : m_sketch(sketch), m_index(index), m_name(name) {}

moDisplayDim_c::moDisplayDim_c(moModel_c* model, const sgDimension_s& record) : m_refModel(model), m_own(record) {}

moDisplayDim_c::~moDisplayDim_c() {
    if (moDetailCabinet_c* cabinet = moDetailCabinet_c::existingOf(m_refModel)) cabinet->removeRefDim(this);
}

const sgDimension_s* moDisplayDim_c::getRecord() const {
    if (m_sketch) return m_sketch->getDisplayDim(m_index);
    return &m_own;
}

CString moDisplayDim_c::getName() const {
    if (m_sketch) {
        // The record's name wins because another object on the same record may have renamed it;
        // m_name serves when the record is missing or unnamed.
        const sgDimension_s* d = getRecord();
        if (d && !d->name.empty()) return CString(d->name.c_str());
    }
    return m_name;
}

void moDisplayDim_c::setName(const CString& name, int) {
    m_name = name;
    if (m_sketch) m_sketch->setDimName(m_index, name);
}

moDisplayDim_c* moDisplayDim_c::clone(int, void*, int) const {
    // In a sketch the clone shares the record by index, so a value set through one shows in the
    // other. Outside a sketch it copies m_own, and the two then change separately. The clone is
    // not filed in the detail cabinet.
    moDisplayDim_c* c =
        m_sketch ? new moDisplayDim_c(m_sketch, m_index, m_name) : new moDisplayDim_c(m_refModel, m_own);
    c->m_quadrant = m_quadrant;
    c->m_display = m_display;
    c->m_dispId = m_dispId;
    c->m_owner = m_owner;
    return c;
}

int moDisplayDim_c::isValid() const {
    // Gives 0 outside a sketch, so setDriveState and doDelete can use m_sketch after this test
    // without meeting a null pointer.
    const sgDimension_s* d = m_sketch ? getRecord() : nullptr;
    return d && !d->deleted ? 1 : 0;
}

int moDisplayDim_c::setDriveState(int state) {
    // The sense is inverted: state 1 (released) passes 0 to setDimDriving, state 0 passes 1.
    return isValid() ? m_sketch->setDimDriving(m_index, state ? 0 : 1) : 0;
}

int moDisplayDim_c::isDriving() const {
    const sgDimension_s* d = getRecord();
    return d && d->driving ? 1 : 0;
}

int moDisplayDim_c::doDelete() {
    return isValid() ? m_sketch->deleteDispDim(m_index) : 0;
}

int moDisplayDim_c::getDType() const {
    const sgDimension_s* d = getRecord();
    if (!d) return 0;
    switch (d->kind) {
    case sgDimension_s::length: return dtLength;
    case sgDimension_s::radius: return dtRadius;
    case sgDimension_s::angle: return dtAngle;
    default: return dtDistance;
    }
}

double moDisplayDim_c::getParameter() const {
    const sgDimension_s* d = getRecord();
    return d ? d->value : 0.0;
}

void moDisplayDim_c::useSharedParameter(double value) {
    if (m_sketch) m_sketch->setDimValue(m_index, value);
    else m_own.value = value;
}

int moDisplayDim_c::addToSketch(sgSketch* sketch) {
    if (!sketch || m_sketch) return 0;
    const sgDimension_s& d = m_own;
    // Entity slots beyond entCount go in as null: with entCount 1 only the first is passed. A
    // negative index leaves the dimension outside the sketch.
    int i = sketch->addDisplayDim(d.kind, d.entCount > 0 ? &d.ents[0] : nullptr, d.entCount > 1 ? &d.ents[1] : nullptr,
                                  d.value, d.driving, d.textPoint);
    if (i < 0) return 0;
    m_sketch = sketch;
    m_index = i;
    return 1;
}

int moDisplayDim_c::detachFromSketch() {
    if (!m_sketch) return 0;
    // Copied before the record is deleted, so its value and text position are kept in m_own. The
    // link to the sketch is cut even when deleteDispDim answers 0.
    if (const sgDimension_s* d = m_sketch->getDisplayDim(m_index)) m_own = *d;
    m_own.deleted = 0;
    int done = m_sketch->deleteDispDim(m_index);
    m_sketch = nullptr;
    m_index = -1;
    return done;
}

int makeRefDimTwoEnt(moModel_c* model, const moRefEntityTag& first, const moRefEntityTag& second,
                     const mgPoint_c& textPoint, const moDisplayDim_c* plain, int passThrough, moDisplayDim_c** out) {
    if (out) *out = nullptr;
    if (!model || !out || !first.hasEntity() || !second.hasEntity()) return 0;
    if (first.entity.getSketch() != second.entity.getSketch()) return 0;
    const sgDimension_s* p = plain ? plain->getRecord() : nullptr;
    sgDimension_s d;
    // Without a plain dimension the record is a driving distance of value 0.0, and the log line
    // shows type 2 (dtDistance).
    d.kind = p ? p->kind : sgDimension_s::distance;
    d.ents[0] = first.entity;
    d.ents[1] = second.entity;
    d.entCount = 2;
    d.value = p ? p->value : 0.0;
    d.driving = p ? p->driving : 1;
    d.textPoint = textPoint;
    *out = new moDisplayDim_c(model, d);
    // The model shows it outside any sketch until it is put into one.
    model->getDetailCabinet()->addRefDim(*out);
    hostLogLine("reference dimension made " + std::to_string((*out)->getDType()) + " pass " +
                std::to_string(passThrough));
    return 1;
}

int moDisplayDim_c::setValue(double value, int, int) {
    // Two cases land here: outside a sketch m_own is the record and the answer is 1; with a
    // deleted or missing sketch record the answer is 0.
    if (!isValid()) {
        m_own.value = value;
        return m_sketch ? 0 : 1;
    }
    return m_sketch->setDimValue(m_index, value);
}

int moDisplayDim_c::setSupress(int state) {
    if (!isValid()) {
        m_own.suppressed = state;
        return m_sketch ? 0 : 1;
    }
    return m_sketch->setDimSuppressed(m_index, state);
}

int moDisplayDim_c::getSupress() const {
    const sgDimension_s* d = getRecord();
    return d ? d->suppressed : 0;
}

int moDisplayDim_c::updateDisplay(int) {
    if (!isValid()) return 0;
    hostLogLine("dimension shown again " + toUtf8(getName().str()));
    return 1;
}
