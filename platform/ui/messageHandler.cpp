/*
 * Supplies messageHandler_c's run-time class information and its out-of-line destructor.
 */
#include "ui/messageHandler.h"

IMPLEMENT_DYNAMIC(messageHandler_c, CCmdTarget)

messageHandler_c::~messageHandler_c() = default;
