#pragma once
// The route invariants the tests check are the host's own, which its check
// mode runs after every step: one implementation for both.
#include "app/hostInvariants.h"
