/*
 * Ties a command to the mode it owns: a mode that has no command yet is pointed at this one, a
 * replaced mode is freed, and setting the same mode again does nothing.
 */
#include "ui/uiCommand.h"
#include "ui/uiMode.h"

IMPLEMENT_DYNAMIC(uiCommand_c, uiBaseCommand_c)

uiCommand_c::uiCommand_c(uiModelDoc_c* doc, uiMode_c* mode, int undoListType)
    : uiBaseCommand_c(doc), m_mode(mode), m_undoListType(undoListType) {
    if (m_mode && !m_mode->getCommand()) m_mode->setCommand(this);
}

uiCommand_c::~uiCommand_c() {
    delete m_mode;
}

void uiCommand_c::setMode(uiMode_c* mode) {
    if (mode == m_mode) return;
    delete m_mode;
    m_mode = mode;
    if (m_mode && !m_mode->getCommand()) m_mode->setCommand(this);
}
