/*
 * Turns errno values into the short wording a SaveError carries, grouping codes that come to the
 * same for the player and falling back to the system's own text.
 */
#include "engine/platform/SaveError.h"

#include <cerrno>
#include <cstring>

namespace Engine {

std::string SaveError::ReasonOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case EROFS:
            return "read-only disk";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EIO:
            return "write error";
        default:
            return std::strerror(error);
    }
}

}  // namespace Engine
