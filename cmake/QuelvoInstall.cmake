# Installs Quelvo for the desktop, to any prefix (/usr/local, ~/.local, ...):
#   <prefix>/lib/quelvo/      the executable with its language files, help page and
#                             samples/ folder, which it finds beside itself
#   <prefix>/bin/quelvo       a relative link to it, the launcher on the PATH
#   <prefix>/share/applications/quelvo.desktop, share/mime/packages/quelvo.xml
#   <prefix>/share/icons/hicolor/<size>/{apps,mimetypes}/  the icons, PNG and SVG
# and then refreshes the desktop's caches under the prefix when their tools are there
# (not when staging into DESTDIR, where a package's own triggers do that).
#
# Everything belongs to the component "quelvo"; `cmake --build <build> --target
# uninstall` removes what the last install wrote (install_manifest.txt).

include(GNUInstallDirs)

set(QUELVO_INSTALL_COMPONENT quelvo)
set(QUELVO_APP_DIR lib/quelvo)
set(QUELVO_ICON_SIZES 16 32 48 64 128 256)
set(QUELVO_ICONS quelvo application-x-quelvo-field)

# The icons are drawn at build time from one description of their shapes.
pkg_check_modules(QUELVO_ICON_PNG REQUIRED IMPORTED_TARGET libpng)
add_executable(quelvo_make_icons ${PROJECT_SOURCE_DIR}/tools/make_icons.cpp)
target_link_libraries(quelvo_make_icons PRIVATE PkgConfig::QUELVO_ICON_PNG)
quelvo_leak_checked(quelvo_make_icons)
set(icon_dir ${PROJECT_BINARY_DIR}/icons)
set(icon_files)
foreach(icon ${QUELVO_ICONS})
  list(APPEND icon_files ${icon_dir}/${icon}.svg)
  foreach(size ${QUELVO_ICON_SIZES})
    list(APPEND icon_files ${icon_dir}/${icon}-${size}.png)
  endforeach()
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND quelvo_make_icons ${icon_dir}
  DEPENDS quelvo_make_icons
  COMMENT "Drawing the icons")
add_custom_target(quelvo_icons ALL DEPENDS ${icon_files})

# The program, once it is built by this tree.
if(TARGET quelvo)
  install(TARGETS quelvo RUNTIME DESTINATION ${QUELVO_APP_DIR} COMPONENT ${QUELVO_INSTALL_COMPONENT})
  install(FILES ${QUELVO_DATA_FILES} DESTINATION ${QUELVO_APP_DIR} COMPONENT ${QUELVO_INSTALL_COMPONENT})
  install(FILES ${QUELVO_SAMPLE_FILES} DESTINATION ${QUELVO_APP_DIR}/${QUELVO_SAMPLE_DIR}
    COMPONENT ${QUELVO_INSTALL_COMPONENT})
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/quelvo\")
    message(STATUS \"Installing: \${bin}/quelvo -> ../${QUELVO_APP_DIR}/quelvo\")
    file(CREATE_LINK \"../${QUELVO_APP_DIR}/quelvo\" \"\${bin}/quelvo\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin}/quelvo\")
    " COMPONENT ${QUELVO_INSTALL_COMPONENT})
endif()

# The menu entry starts the launcher of the prefix installed to, which is known only
# when installing (cmake --install --prefix).
install(CODE "
  include(\"${PROJECT_SOURCE_DIR}/cmake/QuelvoDesktopEntry.cmake\")
  quelvo_write_desktop_entry(\"${PROJECT_SOURCE_DIR}/data/quelvo.desktop.in\"
    \"${PROJECT_BINARY_DIR}/quelvo.desktop\" \"\${CMAKE_INSTALL_PREFIX}/bin/quelvo\")
  " COMPONENT ${QUELVO_INSTALL_COMPONENT})
install(FILES ${PROJECT_BINARY_DIR}/quelvo.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${QUELVO_INSTALL_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/data/quelvo-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quelvo.xml
  COMPONENT ${QUELVO_INSTALL_COMPONENT})

set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size ${QUELVO_ICON_SIZES})
  install(FILES ${icon_dir}/quelvo-${size}.png DESTINATION ${hicolor}/${size}x${size}/apps
    RENAME quelvo.png COMPONENT ${QUELVO_INSTALL_COMPONENT})
  install(FILES ${icon_dir}/application-x-quelvo-field-${size}.png
    DESTINATION ${hicolor}/${size}x${size}/mimetypes RENAME application-x-quelvo-field.png
    COMPONENT ${QUELVO_INSTALL_COMPONENT})
endforeach()
install(FILES ${icon_dir}/quelvo.svg DESTINATION ${hicolor}/scalable/apps
  COMPONENT ${QUELVO_INSTALL_COMPONENT})
install(FILES ${icon_dir}/application-x-quelvo-field.svg DESTINATION ${hicolor}/scalable/mimetypes
  COMPONENT ${QUELVO_INSTALL_COMPONENT})

install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/QuelvoDesktopCaches.cmake\")
    quelvo_refresh_desktop_caches(\"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
  endif()
  " COMPONENT ${QUELVO_INSTALL_COMPONENT})

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
    -P ${PROJECT_SOURCE_DIR}/cmake/QuelvoUninstall.cmake
  COMMENT "Removing what the last install wrote"
  VERBATIM)
