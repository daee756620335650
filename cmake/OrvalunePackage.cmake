# The control pack and the layer under it, installed as the CMake package Orvalune for other
# programs: find_package(Orvalune) then link Orvalune::Controls. Headers keep their paths from
# the root (#include "controls/ImageButton.h").
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(orvalune_controls PROPERTIES EXPORT_NAME Controls)
set(ORVALUNE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orvalune)
set(pack_libraries orvalune_core orvalune_graphics orvalune_formfiles orvalune_widgets orvalune_system
                   orvalune_controls)
install(TARGETS ${pack_libraries} orvalune_platform
        EXPORT OrvaluneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
# Stripping, when asked (cmake --install --strip, cpack), takes programs and shared libraries
# whole; the static libraries lose their debugging data only, as Debian's own do.
foreach(library ${pack_libraries})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${library}>\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT Development)
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/controls
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvalune COMPONENT Development
        FILES_MATCHING PATTERN "*.h" PATTERN "TestHooks.h" EXCLUDE)
install(EXPORT OrvaluneTargets NAMESPACE Orvalune:: DESTINATION ${ORVALUNE_CMAKE_DIR} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/OrvaluneConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/OrvaluneConfig.cmake
                              INSTALL_DESTINATION ${ORVALUNE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/OrvaluneConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/OrvaluneConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/OrvaluneConfigVersion.cmake
        DESTINATION ${ORVALUNE_CMAKE_DIR} COMPONENT Development)
