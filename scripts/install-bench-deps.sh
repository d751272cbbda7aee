#!/usr/bin/env bash
# Installs the benchmark-only dependencies (CGAL for the clipping comparison, perf for profiling) on top
# of the build's.
set -euo pipefail
exec "$(dirname "$0")/install-deps.sh" libcgal-dev linux-perf
