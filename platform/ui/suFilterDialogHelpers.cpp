/*
 * Builds the filter helpers of file dialogs, which take over the caller's filter list.
 */
#include "ui/suFilterDialogBaseHelper.h"
#include "ui/suFilterDialogPipeHelper.h"

suFilterDialogBaseHelper::suFilterDialogBaseHelper(const CString& name, std::vector<suFilterSpec>* specs)
    : m_name(name) {
    if (specs) {
        // The list must come from new: its contents move here and the emptied vector is deleted.
        m_specs = std::move(*specs);
        delete specs;
    }
}
suFilterDialogBaseHelper::~suFilterDialogBaseHelper() = default;

suFilterDialogPipeHelper::suFilterDialogPipeHelper(const CString& name, std::vector<suFilterSpec>* specs, int)
    : suFilterDialogBaseHelper(name, specs) {}
