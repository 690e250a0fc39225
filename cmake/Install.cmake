# Installing the game like any desktop program: the binary, its data, a desktop entry for
# each edition, the icon (SVG and rendered PNG sizes) and the AppStream metainfo, in the
# standard places under the prefix; `make package` wraps the same files in a .deb.
set(RR_APP_ID io.github.ramprush.RampRush)
set(RR_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(RR_DATADIR ${CMAKE_INSTALL_DATADIR}/ramprush)

install(TARGETS ramprush RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${RR_DATADIR} PATTERN README.md EXCLUDE)
install(FILES ${RR_PACKAGING}/${RR_APP_ID}.desktop ${RR_PACKAGING}/${RR_APP_ID}.Classic.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${RR_PACKAGING}/${RR_APP_ID}.metainfo.xml ${PROJECT_BINARY_DIR}/packaging/${RR_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${RR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is drawn once as SVG; its PNG sizes are rendered from it at build time.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the icon's PNG sizes: install Debian's librsvg2-bin (make deps)")
endif()
set(RR_ICON_SVG ${RR_PACKAGING}/${RR_APP_ID}.svg)
set(RR_ICON_SIZES 48 64 128 256)
set(icon_pngs)
foreach(size IN LISTS RR_ICON_SIZES)
  set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${RR_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
                     COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${RR_ICON_SVG}
                     DEPENDS ${RR_ICON_SVG}
                     COMMENT "Rendering the ${size} px icon" VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})
install(FILES ${RR_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# `make package`: a Debian package of the files above, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ramprush)
set(CPACK_PACKAGE_VENDOR "Ramp Rush developers")
set(CPACK_PACKAGE_CONTACT "Ramp Rush developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D car-stunt driving game")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick a level and a car, drive a stunt track of ramps, jumps and obstacles against the clock, lose a life in every wreck, earn cash, stars and new levels, and buy faster cars. Comes with the current edition and the classic one.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's font is read from where Debian puts it; store pages open with xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)

# The checks: the entries and metainfo pass Debian's validators, an install into a
# temporary prefix runs without --assets and its manifest takes it all away again, and the
# package holds the same files. Installing rewrites the build folder's install manifest,
# so the two tests that install take turns.
add_test(NAME install.entries
         COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check_entries.sh ${RR_PACKAGING} ${PROJECT_BINARY_DIR}/packaging ${RR_APP_ID})
add_test(NAME install.prefix
         COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check_install.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${RR_APP_ID})
add_test(NAME install.package
         COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check_package.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${RR_APP_ID})
set_tests_properties(install.prefix install.package PROPERTIES RESOURCE_LOCK install_manifest TIMEOUT 300)
