# What `cmake --install` puts under the prefix, and the Debian package made of
# the same files with `cpack -G DEB`:
#   bin/tessaline
#   share/tessaline/            pictures, help, catalog, examples/history.vd1
#   share/applications/, share/metainfo/, share/mime/packages/, share/icons/hicolor/
#   share/man/man1/tessaline.1  written from the program's own --help text
# The installed program finds share/tessaline from its bin folder.
if(NOT TARGET tessaline)
    return()
endif()
include(GNUInstallDirs)

set(TESSALINE_APP_ID org.tessaline.Tessaline)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS tessaline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB tessaline_program_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.bmp
     ${PROJECT_SOURCE_DIR}/resources/*.TXT ${PROJECT_SOURCE_DIR}/resources/*.png)
install(FILES ${tessaline_program_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaline)
install(FILES ${PROJECT_SOURCE_DIR}/examples/history.vd1
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaline/examples)

install(FILES ${packaging}/${TESSALINE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${TESSALINE_APP_ID}.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
configure_file(${packaging}/${TESSALINE_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${TESSALINE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TESSALINE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tessaline-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TESSALINE_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tessaline.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TESSALINE_APP_ID}.svg)

# The manual page lists the options the program itself prints with --help.
set(tessaline_man_page ${CMAKE_BINARY_DIR}/packaging/tessaline.1)
add_custom_command(
    OUTPUT ${tessaline_man_page}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tessaline>
            -DTEMPLATE=${packaging}/tessaline.1.in -DOUTPUT=${tessaline_man_page}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS tessaline ${packaging}/tessaline.1.in ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the manual page tessaline.1"
    VERBATIM)
add_custom_target(tessaline_man_page ALL DEPENDS ${tessaline_man_page})
install(FILES ${tessaline_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: dependencies come from the libraries the program links
# (dpkg-shlibdeps); what it only finds at run time is recommended.
set(CPACK_PACKAGE_NAME tessaline)
set(CPACK_PACKAGE_VENDOR "Tessaline Developers")
set(CPACK_PACKAGE_CONTACT "Tessaline Developers <dev@tessaline.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "timeline database of historical people and events")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps historical people and events in one plain-text data file, shows them as
timelines of plain text, prints timeline charts and reports, and has batch
options that print what the windows would show.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the windows and printouts ask for by name, and the desktop's way of
# opening the help text in an editor.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core, fonts-urw-base35, xdg-utils")
include(CPack)
