#!/usr/bin/env bash
# Regenerates the reference pictures of the rendering tests, with the record
# of the renderer they were made with: the only command that writes them.
#   scripts/update-references.sh            every rendering test
#   scripts/update-references.sh cube demo  only the tests named
# Each picture is rendered exactly as its test renders it and must hold its
# probes (and its triangle count) before it replaces
# tests/rendering/references/<name>.png and <name>.txt. Look at the pictures,
# then commit them. QX_BUILD_DIR names another build folder than build/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_require_packages
cd "$QX_ROOT"
folder="${QX_BUILD_DIR:-build}"
qx_configure "$folder"
cmake --build "$folder" -j "$QX_JOBS" --target qx_capture qx_image_compare

filter='^rendering\.'
if [ $# -gt 0 ]; then
  names=$(IFS='|'; echo "$*")
  filter="^rendering\\.($names)\$"
fi
if ! ctest --test-dir "$folder" -N -L gl -R "$filter" | grep -q "Total Tests: [1-9]"; then
  echo "No rendering test matches: $*"
  ctest --test-dir "$folder" -N -L gl -R '^rendering\.'
  exit 1
fi

status=0
QX_UPDATE_REFERENCES=1 qx_with_display ctest --test-dir "$folder" -L gl -R "$filter" --output-on-failure \
  || status=$?
echo
echo "Reference files changed (look at the pictures, then commit them with their .txt records):"
git status --short --untracked-files=all -- tests/rendering/references
exit $status
