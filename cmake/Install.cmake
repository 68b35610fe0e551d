# What `cmake --install` puts in place around the two programs: the desktop
# entry, the GRAFEL icon in the hicolor theme, the MIME type of diagram files,
# the thumbnailer entry and the man pages. The programs install themselves
# beside their targets (shell/, tools/plotvue-export/). Without the viewer
# (-DPLOTVUE_VIEWER=OFF) neither it nor its desktop entry and man page.
#
#   bin/plotvue, bin/plotvue-export
#   share/applications/plotvue.desktop
#   share/icons/hicolor/<N>x<N>/apps/plotvue.png   N = 16 22 24 32 48 64 128 256
#   share/icons/hicolor/scalable/apps/plotvue.svg
#   share/mime/packages/plotvue.xml
#   share/thumbnailers/plotvue.thumbnailer
#   share/man/man1/plotvue.1, plotvue-export.1

set(PLOTVUE_ICON_SIZES 16 22 24 32 48 64 128 256)

# The icon PNGs come from the same text drawings as the program's .ico, each
# pixel enlarged to a square block (see tools/build/icon_from_text.cpp): the
# 32-pixel drawing for 32 pixels and up, and drawings of their own for the
# small sizes, where shrinking it would blur (16; 22, and 24 with a margin).
set(plotvue_icon_dir ${PROJECT_BINARY_DIR}/data/icons)
set(plotvue_icon_files)
foreach(size ${PLOTVUE_ICON_SIZES})
  if(size LESS 22)
    set(drawing ${PROJECT_SOURCE_DIR}/resources/grafel_icon_16.txt)
  elseif(size LESS 32)
    set(drawing ${PROJECT_SOURCE_DIR}/resources/grafel_icon_22.txt)
  else()
    set(drawing ${PROJECT_SOURCE_DIR}/resources/grafel_icon.txt)
  endif()
  set(png ${plotvue_icon_dir}/${size}x${size}/plotvue.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${plotvue_icon_dir}/${size}x${size}
    COMMAND icon_from_text --png ${size} ${drawing} ${png}
    DEPENDS icon_from_text ${drawing}
    COMMENT "Drawing the ${size}x${size} desktop icon"
    VERBATIM)
  list(APPEND plotvue_icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The scalable icon: the 32-pixel drawing as squares.
set(svg_icon ${plotvue_icon_dir}/scalable/plotvue.svg)
add_custom_command(OUTPUT ${svg_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${plotvue_icon_dir}/scalable
  COMMAND icon_from_text --svg ${PROJECT_SOURCE_DIR}/resources/grafel_icon.txt ${svg_icon}
  DEPENDS icon_from_text ${PROJECT_SOURCE_DIR}/resources/grafel_icon.txt
  COMMENT "Drawing the scalable desktop icon"
  VERBATIM)
list(APPEND plotvue_icon_files ${svg_icon})
install(FILES ${svg_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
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
