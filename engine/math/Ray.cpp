/*
 * Writes a ray as text for strings and streams, with both vectors formatted by their own ToString.
 */
#include "engine/math/Ray.h"

#include <ostream>

namespace Engine {

std::string Ray::ToString() const {
    return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString();
}

std::ostream& operator<<(std::ostream& out, const Ray& ray) {
    return out << ray.ToString();
}

}  // namespace Engine
