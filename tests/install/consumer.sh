#!/usr/bin/env bash
# Builds the development package orvalune-dev with CPack, unpacks it into a temporary root as
# dpkg would install it, and builds a small program against the pack's files found there.
# Arguments: the build folder, the consumer project's folder.
set -euo pipefail
build=$1 consumer=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "ÉCHEC : $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/deb" -D CPACK_COMPONENTS_ALL=Development >"$tmp/cpack.log" \
  || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/deb/orvalune-dev_*.deb) || fail "pas de paquet orvalune-dev"
dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root/usr
test -f "$root/include/orvalune/controls/ImageButton.h" || fail "en-têtes du pack absents"
test -f "$root/include/orvalune/platform/widgets/Form.h" || fail "en-têtes de la couche absents"
! test -e "$root/include/orvalune/platform/core/TestHooks.h" || fail "les crochets des tests sont installés"
cmake -S "$consumer" -B "$tmp/build" -G Ninja -DCMAKE_PREFIX_PATH="$root" >/dev/null
cmake --build "$tmp/build"
# Built from the package's files only, none of the build folder's.
grep -q "$root/lib/.*liborvalune_controls.a" "$tmp/build/build.ninja" || fail "le pack lié ne vient pas du paquet"
! grep -q "$build/" "$tmp/build/build.ninja" || fail "le programme prend des fichiers du dossier de construction"
QT_QPA_PLATFORM=offscreen "$tmp/build/consumer"
echo "consumer built from orvalune-dev and ran"
