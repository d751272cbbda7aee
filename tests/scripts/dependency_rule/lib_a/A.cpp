/*
 * Defines A as the constant 1, which B adds to.
 */
#include "lib_a/A.h"

int A() {
    return 1;
}
