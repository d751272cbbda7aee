/*
 * Supplies the constant 2, inline so that several sources can include it.
 */
#pragma once

inline int C() {
    return 2;
}
