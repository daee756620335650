#!/usr/bin/env bash
# Builds the Debian packages with CPack (the program, the development package of the pack and,
# when built, the Designer plugin), lists them, checks the program's run-time dependencies came
# from the binary, and runs lintian on each. Argument: the build folder.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "ÉCHEC : $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/orvalune_*.deb)
dpkg-deb --contents "$deb" | tee "$tmp/contents"
for f in ./usr/bin/orvalune ./usr/share/applications/orvalune.desktop ./usr/share/metainfo/org.orvalune.orvalune.metainfo.xml \
         ./usr/share/mime/packages/orvalune-bsp.xml ./usr/share/icons/hicolor/256x256/apps/orvalune.png \
         ./usr/share/doc/orvalune/lisez_moi.txt ./usr/share/doc/orvalune/copyright; do
  grep -q " $f\$" "$tmp/contents" || fail "$f manque dans le paquet"
done
! grep -qE '\./usr/(include|lib)/' "$tmp/contents" || fail "le paquet du programme contient le pack de développement"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# One name per entry of the list, alternatives and versions aside.
names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/:any//; s/^ +//; s/ +$//')
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libxcb1 libc6 qt6-qpa-plugins qt6-translations-l10n; do
  grep -qx "$lib" <<<"$names" || fail "dépendance $lib absente"
done
# Qt's French texts, which the dependency brings, are where the program looks for them.
qm=$(dpkg -L qt6-translations-l10n 2>/dev/null | grep '/qtbase_fr\.qm$' || true)
[ -n "$qm" ] || fail "qt6-translations-l10n ne fournit pas qtbase_fr.qm"
[ "$(dirname "$qm")" = "$(qtpaths6 --query QT_INSTALL_TRANSLATIONS 2>/dev/null || dirname "$qm")" ] \
  || fail "qtbase_fr.qm n'est pas dans le dossier de traductions de Qt"

# The pack for other programs: its headers, static libraries and CMake package, and what they
# need to build with.
dev_deb=$(ls "$tmp"/orvalune-dev_*.deb) || fail "pas de paquet orvalune-dev"
dpkg-deb --contents "$dev_deb" | tee "$tmp/dev-contents"
for f in ./usr/include/orvalune/controls/ImageListBox.h ./usr/include/orvalune/controls/PublishedProperty.h \
         ./usr/include/orvalune/platform/widgets/GraphicControl.h ./usr/share/doc/orvalune-dev/copyright; do
  grep -q " $f\$" "$tmp/dev-contents" || fail "$f manque dans orvalune-dev"
done
grep -qE ' \./usr/lib/([^/]+/)?liborvalune_controls\.a$' "$tmp/dev-contents" || fail "pas de bibliothèque du pack"
grep -qE ' \./usr/lib/([^/]+/)?cmake/Orvalune/OrvaluneConfig\.cmake$' "$tmp/dev-contents" || fail "pas de paquet CMake"
! grep -qE '\./usr/bin/|TestHooks\.h' "$tmp/dev-contents" || fail "orvalune-dev contient le programme ou les crochets des tests"
dev_depends=$(dpkg-deb --field "$dev_deb" Depends)
for dev in qt6-base-dev libjpeg-dev libpng-dev; do
  grep -q "$dev" <<<"$dev_depends" || fail "orvalune-dev ne dépend pas de $dev"
done

# The Designer plugin, when built, is a package of its own, in the folder where Designer looks.
designer_deb=$(ls "$tmp"/orvalune-designer-plugin_*.deb 2>/dev/null || true)
if [ -n "$designer_deb" ]; then
  dpkg-deb --contents "$designer_deb" \
    | grep -q " ./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/plugins/designer/liborvalune_designer.so\$" \
    || fail "le greffon de Designer n'est pas dans le dossier des greffons de Qt"
fi

# Errors and warnings fail; what lintian only mentions (I:) is explained in the README.
for package in "$deb" "$dev_deb" $designer_deb; do
  lintian --fail-on error,warning --tag-display-limit 0 "$package"
done
echo "lintian clean"
