#!/usr/bin/env bash
# Installs the program into a temporary prefix (DESTDIR), checks the desktop files with their
# own tools, then runs the installed program: --help and --version without a display, and a
# start under the X server with a map to open. Arguments: the build folder, the version.
set -euo pipefail
build=$1 expected_version=$2
tmp=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "ÉCHEC : $*" >&2; exit 1; }

root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr --component Runtime >/dev/null
share=$root/usr/share
for f in usr/bin/orvalune usr/share/applications/orvalune.desktop usr/share/metainfo/org.orvalune.orvalune.metainfo.xml \
         usr/share/mime/packages/orvalune-bsp.xml usr/share/doc/orvalune/lisez_moi.txt \
         usr/share/man/man1/orvalune.1.gz; do
  test -f "$root/$f" || fail "$f n'est pas installé"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/orvalune.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "icône $size absente ou de mauvaise taille"
done
# Nothing of the build folder is needed any more.
! readelf -d "$root/usr/bin/orvalune" | grep -qE 'RPATH|RUNPATH' || fail "le programme garde un RPATH"

desktop-file-validate "$share/applications/orvalune.desktop"
grep -qx 'Exec=orvalune %F' "$share/applications/orvalune.desktop" || fail "Exec"
grep -q 'MimeType=application/x-source-bsp;' "$share/applications/orvalune.desktop" || fail "MimeType"
appstreamcli validate --no-net --pedantic "$share/metainfo/org.orvalune.orvalune.metainfo.xml"

# The map type, compiled by shared-mime-info, then recognised by name and by content.
update-mime-database "$share/mime" >/dev/null
grep -q 'application/x-source-bsp:\*\.bsp' "$share/mime/globs" || fail "motif *.bsp"
grep -q 'application/x-source-bsp' "$share/mime/magic" || fail "signature VBSP"
printf 'VBSP\x14\x00\x00\x00' > "$tmp/sans-extension"
if command -v gio >/dev/null; then
  XDG_DATA_DIRS=$share gio info -a standard::content-type "$tmp/sans-extension" | grep -q application/x-source-bsp \
    || fail "le contenu VBSP n'est pas reconnu"
fi

# Without a display: help and version on standard output, exit code 0.
app=$root/usr/bin/orvalune
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" --help)
grep -q '^Usage : orvalune \[CARTE.bsp\]' <<<"$help" || fail "aide : $help"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" --version)
[ "$version" = "Orvalune $expected_version" ] || fail "version : $version"
set +e
env -u DISPLAY "$app" --inconnue 2>"$tmp/err"; code=$?
set -e
[ $code -eq 2 ] && grep -q 'option inconnue' "$tmp/err" || fail "option inconnue : code $code"
# Without a display: one line saying so, and nothing of the source tree's commands, which an
# installed program does not have.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" 2>"$tmp/err"; code=$?
set -e
[ $code -eq 1 ] && [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q 'DISPLAY' "$tmp/err" || fail "sans écran : code $code, $(cat "$tmp/err")"
! grep -qE 'scripts/|xvfb-run' "$tmp/err" || fail "sans écran, le programme installé renvoie aux scripts des sources : $(cat "$tmp/err")"

# Under the X server: the installed program opens a map given on its command line.
[ -n "${DISPLAY:-}" ] || fail "DISPLAY n'est pas défini (lancer sous xvfb-run)"
mkdir -p "$tmp/config/Orvalune" "$tmp/cartes"
printf 'VBSP' > "$tmp/cartes/niveau.bsp"
# A decompiler location is already known, so no start-up question.
printf 'vmex_path=REG_SZ:/outils/vmex.jar\n' > "$tmp/config/Orvalune/registre.txt"
XDG_CONFIG_HOME=$tmp/config "$app" "$tmp/cartes/niveau.bsp" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1) || true
[ -n "$window" ] || fail "la fenêtre du programme installé n'apparaît pas"
kill -0 "$pid" || fail "le programme installé s'est arrêté"
echo "installed program shows window $window"
