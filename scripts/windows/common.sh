# Shared by the Windows scripts: where the cross-built libraries live and how to reach them.
windows_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_root=$(cd "$windows_scripts/../.." && pwd)
# Wine writes the names of files in the encoding of the Unix locale: UTF-8, whatever the caller's
# (a bare environment has none, and the tests' names with accents would not map).
export LC_ALL=C.UTF-8
export ORVALUNE_WINDOWS_DEPS=${ORVALUNE_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/orvalune/windows-deps}
toolchain=$source_root/cmake/MinGW64.cmake
deps_stamp=$ORVALUNE_WINDOWS_DEPS/complete
mingw_runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix

windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  wine wine64 fonts-wine xvfb xauth zip nsis cmake ninja-build dpkg-dev
                  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n openjdk-17-jdk-headless)

# What scripts/install-deps does for the Linux build, for these.
install_windows_packages() {
  "$source_root/scripts/install-deps" "${windows_packages[@]}"
}

# An X server of its own, on a display it finds free itself (so that two runs on one machine never
# meet), with the screen every test expects; its messages in Folder/xvfb.log. Sets DISPLAY and
# private_display_pid.
start_private_display() {
  local folder=$1 waited
  command -v Xvfb >/dev/null || { echo "Xvfb manque (paquet xvfb)" >&2; exit 1; }
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
  private_display_pid=$!
  for ((waited = 0; waited < 300; waited++)); do
    [ -s "$folder/display" ] && break
    kill -0 "$private_display_pid" 2>/dev/null || { cat "$folder/xvfb.log" >&2; echo "Xvfb ne démarre pas" >&2; exit 1; }
    sleep 0.1
  done
  [ -s "$folder/display" ] || { echo "Xvfb ne donne pas son numéro d'écran" >&2; exit 1; }
  export DISPLAY=:$(head -n 1 "$folder/display")
}

# A folder for the prefix's second drive D:, on another file system where there is one, so that a
# result moved there is really copied.
new_second_drive() {
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    mktemp -d /dev/shm/orvalune-d-XXXXXX
  else
    mktemp -d "${ORVALUNE_WINE_SCRATCH:-${TMPDIR:-/tmp}}/d-XXXXXX"
  fi
}

# A prefix of its own, made from Template in a moment: Wine's files, which no test changes, are
# shared as hard links; the registry, which each program rewrites, is copied; drive D: is Second.
copy_prefix() {
  local template=$1 prefix=$2 second=$3 f
  cp -al "$template" "$prefix"
  for f in "$template"/*.reg; do
    rm -f "$prefix/${f##*/}"
    cp "$f" "$prefix/"
  done
  ln -sfn "$second" "$prefix/dosdevices/d:"
}

# A new Wine prefix at WINEPREFIX as the Windows programs expect it: Wine's fonts in its Fonts
# folder, a fixed face for Courier New, frames drawn by Wine itself, the user's folders of its
# own, and Second as its drive D:.
prepare_wine_prefix() {
  local second=$1 link
  wineboot -i >/dev/null 2>&1
  wineserver -w
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # Windows' fixed face is Courier New, which Wine lacks; a fixed face stands in, as on Windows.
  cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /t REG_SZ /d 'DejaVu Sans Mono' /f >/dev/null 2>&1
  # Wine draws the windows' frames itself, as Windows does: with no window manager on the X
  # server, a window manager's answer that never comes would hold every hidden window two seconds.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  # The user's folders are folders of the prefix, as on Windows, not links to the machine's home.
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then
      rm "$link"
      mkdir "$link"
    fi
  done
  ln -sfn "$second" "$WINEPREFIX/dosdevices/d:"
  # Everything written down before the prefix is used or copied.
  wineserver -w
}

# Where the Windows programs of Build find Qt's DLLs and plugins, MinGW's runtime and the
# stand-in java.exe.
export_wine_paths() {
  local build=$1
  export WINEPATH="$(windows_path "$build/tests/fixtures/java-standin");$(windows_path "$ORVALUNE_WINDOWS_DEPS/qt/bin");$(windows_path "$mingw_runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
  export QT_PLUGIN_PATH=$(windows_path "$ORVALUNE_WINDOWS_DEPS/qt/plugins")
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
