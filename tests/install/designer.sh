#!/usr/bin/env bash
# The Designer plugin as installed: loaded as Designer loads it; a window designed with the five
# controls opened, saved and reopened in Designer's own form editor, its list box's items and
# grid's cells edited there through their task menu; then that edited window built by uic against
# the installed pack and run.
# Arguments: the build folder, the plugin loader, the designed form's project folder, the
# round-trip program.
set -euo pipefail
build=$1 loader=$2 form=$3 round_trip=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "ÉCHEC : $*" >&2; exit 1; }

root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr/local --component Designer >/dev/null
DESTDIR=$root cmake --install "$build" --prefix /usr/local --component Development >/dev/null
plugin=$(find "$root/usr/local" -path '*/qt6/plugins/designer/liborvalune_designer.so')
[ -n "$plugin" ] || fail "le greffon n'est pas sous <préfixe>/<libdir>/qt6/plugins/designer"
QT_QPA_PLATFORM=offscreen "$loader" "$plugin"
# Designer finds plugins under <Qt plugin path>/designer; nothing of the user's own settings.
"$(qtpaths6 --query QT_HOST_LIBEXECS)/rcc" -binary "$form/images.qrc" -o "$tmp/images.rcc"
cp -r "$form" "$tmp/edited"
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=$(dirname "$(dirname "$plugin")") HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config \
  "$round_trip" "$form/fenetre.ui" "$tmp/images.rcc" "$tmp/edited/fenetre.ui"

cmake -S "$tmp/edited" -B "$tmp/form" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr/local" >/dev/null
cmake --build "$tmp/form" >"$tmp/form.log" || { cat "$tmp/form.log"; fail "la fenêtre de uic ne se construit pas"; }
QT_QPA_PLATFORM=offscreen "$tmp/form/designed_form"
