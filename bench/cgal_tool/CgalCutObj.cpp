// The reference for `lapidary-mesh cut` end to end: reads an OBJ, clips a copy to each side of a plane
// with CGAL (each cut closed), writes both pieces and prints their volumes.
//   lapidary_cgal_cut IN.obj PX,PY,PZ NX,NY,NZ LEFT.obj RIGHT.obj
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/IO/OBJ.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

bool Triple(const char* text, double (&out)[3]) {
    return std::sscanf(text, "%lf,%lf,%lf", &out[0], &out[1], &out[2]) == 3;
}

}  // namespace

int main(int argc, char** argv) {
    double p[3], n[3];
    if (argc != 6 || !Triple(argv[2], p) || !Triple(argv[3], n)) {
        std::fprintf(stderr, "usage: lapidary_cgal_cut IN.obj PX,PY,PZ NX,NY,NZ LEFT.obj RIGHT.obj\n");
        return 2;
    }
    std::vector<Kernel::Point_3> points;
    std::vector<std::vector<std::size_t>> faces;
    if (!CGAL::IO::read_OBJ(std::string(argv[1]), points, faces)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    SurfaceMesh whole;
    PMP::orient_polygon_soup(points, faces);
    PMP::polygon_soup_to_polygon_mesh(points, faces, whole);
    const Kernel::Point_3 point(p[0], p[1], p[2]);
    const Kernel::Vector_3 normal(n[0], n[1], n[2]);
    // clip keeps the side the plane's normal points away from: the left piece lies against --normal.
    SurfaceMesh left = whole;
    SurfaceMesh right = whole;
    PMP::clip(left, Kernel::Plane_3(point, normal), CGAL::parameters::clip_volume(true));
    PMP::clip(right, Kernel::Plane_3(point, -normal), CGAL::parameters::clip_volume(true));
    if (!CGAL::IO::write_OBJ(std::string(argv[4]), left) ||
        !CGAL::IO::write_OBJ(std::string(argv[5]), right)) {
        std::fprintf(stderr, "cannot write the pieces\n");
        return 1;
    }
    std::printf("{\"left\":%.17g,\"right\":%.17g}\n", CGAL::to_double(PMP::volume(left)),
                CGAL::to_double(PMP::volume(right)));
    return 0;
}
