# What `cmake --install` puts in place around the two programs: the desktop
# entry, the GRAFEL icon in the hicolor theme, the MIME type of diagram files,
# the thumbnailer entry and the man pages. The programs install themselves
# beside their targets (shell/, tools/plotvue-export/). Without the viewer
# (-DPLOTVUE_VIEWER=OFF) neither it nor its desktop entry and man page.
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

install(FILES ${PROJECT_SOURCE_DIR}/data/plotvue.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# File managers' previews of diagram files, made by plotvue-export.
install(FILES ${PROJECT_SOURCE_DIR}/data/plotvue.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)

# The man pages carry the version of project() (@PROJECT_VERSION@ in man/).
set(plotvue_man_pages plotvue-export.1)
if(PLOTVUE_VIEWER)
  list(APPEND plotvue_man_pages plotvue.1)
  install(FILES ${PROJECT_SOURCE_DIR}/data/plotvue.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
foreach(page ${plotvue_man_pages})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
