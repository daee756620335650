# Shared by the Windows scripts: where the cross-built libraries live and how to reach them.
windows_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_root=$(cd "$windows_scripts/../.." && pwd)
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
