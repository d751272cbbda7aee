/*
 * Declares A, so that callers such as B.cpp can compile against it.
 */
#pragma once

int A();
