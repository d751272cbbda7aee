/*
 * Supplies the constant 3, inline so that several sources can include it.
 */
#pragma once

inline int D() {
    return 3;
}
