/*
 * Adds A's 1 to C's 2, so B returns 3; C arrives through B.h.
 */
#include "lib_b/B.h"

#include <vector>

#include "lib_a/A.h"

int B() {
    return A() + C();
}
