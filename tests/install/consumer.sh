#!/usr/bin/env bash
# Installs the pack into a temporary prefix (DESTDIR) and builds a small program against it.
# Arguments: the build folder, the consumer project's folder.
set -euo pipefail
build=$1 consumer=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR=$tmp/root cmake --install "$build" --prefix /opt/orvalune --component Development >/dev/null
test -f "$tmp/root/opt/orvalune/include/orvalune/controls/ImageButton.h"
test -f "$tmp/root/opt/orvalune/include/orvalune/platform/widgets/Form.h"
cmake -S "$consumer" -B "$tmp/build" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/root/opt/orvalune" >/dev/null
cmake --build "$tmp/build"
QT_QPA_PLATFORM=offscreen "$tmp/build/consumer"
echo "consumer built and ran"
