# What `cmake --install` puts in place around the two programs: the desktop
# entry, the GRAFEL icon in the hicolor theme, the MIME type of diagram files,
# the thumbnailer entry and the man pages, whichever programs the build
# makes. The programs install themselves beside their targets
# (shell/CMakeLists.txt, tools/plotvue-export/CMakeLists.txt): plotvue only
# when USER and the Qt host (win16_user, win16_host) are part of the build.
#
#   bin/plotvue, bin/plotvue-export
#   share/applications/plotvue.desktop
#   share/icons/hicolor/<N>x<N>/apps/plotvue.png   N = 32 48 64 128 256
#   share/mime/packages/plotvue.xml
#   share/thumbnailers/plotvue.thumbnailer
#   share/man/man1/plotvue.1, plotvue-export.1

set(PLOTVUE_ICON_SIZES 32 48 64 128 256)

# The icon PNGs come from the same text drawing as the program's .ico, each
# pixel enlarged to a square block (see tools/build/icon_from_text.cpp).
set(plotvue_icon_source ${PROJECT_SOURCE_DIR}/resources/grafel_icon.txt)
set(plotvue_icon_dir ${PROJECT_BINARY_DIR}/data/icons)
set(plotvue_icon_files)
foreach(size ${PLOTVUE_ICON_SIZES})
  set(png ${plotvue_icon_dir}/${size}x${size}/plotvue.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${plotvue_icon_dir}/${size}x${size}
    COMMAND icon_from_text --png ${size} ${plotvue_icon_source} ${png}
    DEPENDS icon_from_text ${plotvue_icon_source}
    COMMENT "Drawing the ${size}x${size} desktop icon"
    VERBATIM)
  list(APPEND plotvue_icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(plotvue_desktop_icons ALL DEPENDS ${plotvue_icon_files})

install(FILES ${PROJECT_SOURCE_DIR}/data/plotvue.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/plotvue.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# File managers' previews of diagram files, made by plotvue-export.
install(FILES ${PROJECT_SOURCE_DIR}/data/plotvue.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES ${PROJECT_SOURCE_DIR}/man/plotvue.1 ${PROJECT_SOURCE_DIR}/man/plotvue-export.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
