#!/usr/bin/env bash
# Builds and starts the demonstration program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_require_packages
cd "$QX_ROOT"
qx_build build
echo "The demonstration program does not exist yet: it will open a window configured by"
echo "Resources/SSAO.txt and render the scene. The engine's libraries and tests are built."
