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
