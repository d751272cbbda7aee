/*
 * Declares B and passes C's header on to whatever includes it.
 */
#pragma once

#include "lib_c/C.h"

int B();
