/*
 * Answers message boxes from the responder and keeps, for the whole process, stored answers by
 * key, declared questions by key and a queue of ticks. The scoped lock and the declared questions
 * reach stored answers through the box's static functions, so a change made by one is seen by the
 * others at once.
 */
#include "ui/mfcutAdvancedMessageBox.h"
#include "app/messageBox.h"
#include "log/hostLog.h"

#include <deque>
#include <map>
#include <string>

namespace {
std::map<std::wstring, int>& stored() {
    static std::map<std::wstring, int> m;
    return m;
}
// Built on first use, so a static question in another source file can register during start-up.
// The map is complete before that question's constructor ends, and so is destroyed after it.
std::map<std::wstring, const mfcutDontAskAgainVariable_c*>& declaredVariables() {
    static std::map<std::wstring, const mfcutDontAskAgainVariable_c*> m;
    return m;
}
std::deque<int>& ticks() {
    static std::deque<int> q;
    return q;
}
}  // namespace

mfcutAdvancedMessageBox_c::mfcutAdvancedMessageBox_c(const CString& key, int stringId, unsigned style)
    : m_key(key), m_id(stringId), m_style(style) {}

int mfcutAdvancedMessageBox_c::DoModal() {
    int answer = messageBoxResponder_c::get().answer(m_style);
    // Each box takes one tick from the front of the queue; with none queued, m_ticked keeps its
    // value, 0 for a new box.
    if (!ticks().empty()) {
        m_ticked = ticks().front();
        ticks().pop_front();
    }
    hostLogLine("advanced message box " + std::to_string(m_id) + " answered " + std::to_string(answer) +
                (m_ticked ? " (don't ask again)" : ""));
    return answer;
}

int mfcutAdvancedMessageBox_c::storedAnswer(const CString& key) {
    auto it = stored().find(key.str());
    // -1 means no answer, so -1 itself can't be told apart as a stored answer.
    return it == stored().end() ? -1 : it->second;
}
void mfcutAdvancedMessageBox_c::storeAnswer(const CString& key, int answer) {
    stored()[key.str()] = answer;
}
void mfcutAdvancedMessageBox_c::forgetAnswer(const CString& key) {
    stored().erase(key.str());
}
void mfcutAdvancedMessageBox_c::clearStoredAnswers() {
    stored().clear();
}
void mfcutAdvancedMessageBox_c::queueTick(int ticked) {
    ticks().push_back(ticked);
}

// The old answer is read before the body overwrites it. With 6 stored, a lock to 7 makes readers
// see 7 until the destructor puts 6 back; with none stored, the key is erased. Locks on one key
// must end in reverse order.
suLockAnswer_c::suLockAnswer_c(const CString& key, int answer)
    : m_key(key), m_before(mfcutAdvancedMessageBox_c::storedAnswer(key)) {
    mfcutAdvancedMessageBox_c::storeAnswer(key, answer);
}
suLockAnswer_c::~suLockAnswer_c() {
    if (m_before == -1) mfcutAdvancedMessageBox_c::forgetAnswer(m_key);
    else mfcutAdvancedMessageBox_c::storeAnswer(m_key, m_before);
}

mfcutDontAskAgainVariable_c::mfcutDontAskAgainVariable_c(const CString& key, int defaultAnswer, int stringId)
    : m_key(key), m_default(defaultAnswer), m_id(stringId) {
    declaredVariables()[m_key.str()] = this;
}
mfcutDontAskAgainVariable_c::~mfcutDontAskAgainVariable_c() {
    auto it = declaredVariables().find(m_key.str());
    // A later question with the same key replaces the earlier one in the map, so only the entry
    // that still points here is removed.
    if (it != declaredVariables().end() && it->second == this) declaredVariables().erase(it);
}
int mfcutDontAskAgainVariable_c::value() const {
    const int stored = mfcutAdvancedMessageBox_c::storedAnswer(m_key);
    return stored == -1 ? m_default : stored;
}
const mfcutDontAskAgainVariable_c* mfcutDontAskAgainVariable_c::declared(const CString& key) {
    auto it = declaredVariables().find(key.str());
    return it == declaredVariables().end() ? nullptr : it->second;
}
