#!/usr/bin/env bash
# clang-format (the repository's .clang-format) over every C++ file of the project.
#   format.sh          rewrites the files in place (make format)
#   format.sh --check  changes nothing; names each file clang-format would change and exits 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(engine core models management analytics ui game dev_tools content mesh_cutter mesh_slicer app tests bench)
files=$(find "${folders[@]}" \( -name '*.h' -o -name '*.cpp' \) | sort)
if [ "${1:-}" != "--check" ]; then
    echo "$files" | xargs clang-format -i
    exit 0
fi
unformatted=$(echo "$files" | xargs clang-format --dry-run 2>&1 | grep -o '^[^: ]*\.\(h\|cpp\):' | sort -u | tr -d ':' || true)
if [ -n "$unformatted" ]; then
    echo "Not formatted (make format rewrites them):"
    echo "$unformatted"
    exit 1
fi
echo "every file formatted"
