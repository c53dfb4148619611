#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

namespace Quellmarin::Routing::Errors {

// One route error of the host: a message id and text, shown as an error-box
// callout in the model unless the callouts are hidden.
class QMLAPI ABaseError : public CObject {
    DECLARE_DYNAMIC(ABaseError)
public:
    ABaseError(int messageId, const CString& text) : m_messageId(messageId), m_text(text) {}
    ~ABaseError() override = default;

    // A pick of the error's callout hands the error to its handler: the
    // routing library's errors zoom to themselves and show their callout.
    // The host's own records have no handler (0).
    virtual int doHandleError() { return 0; }

    // Route errors switched on in the host (default on).
    static int isEnabled();
    static void setEnabled(int on);

    int messageId() const { return m_messageId; }
    const CString& text() const { return m_text; }
    int isCalloutHidden() const { return m_calloutHidden; }
    void setCalloutHidden(int h) { m_calloutHidden = h; }

private:
    int m_messageId;
    CString m_text;
    int m_calloutHidden = 0;
};

}  // namespace Quellmarin::Routing::Errors
