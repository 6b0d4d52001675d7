# Where `cmake --install` puts the program and what makes it a desktop application: the menu
# entry, the icons in every hicolor size and the AppStream metainfo, at the places the freedesktop
# specifications name under the prefix.
include(GNUInstallDirs)

set(TK_APP_ID org.tollkeeper.Tollkeeper)
set(TK_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS tollkeeper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Without the window the program is the simulator alone: nothing for a menu to start.
if(TK_WINDOW)
  install(FILES ${TK_PACKAGING_DIR}/${TK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${TK_PACKAGING_DIR}/${TK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # Drawn from the web app's shapes, one file a command so the large sizes draw side by side.
  set(TK_ICON_SIZES 16 24 32 48 64 128 256 512)
  set(TK_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
  set(TK_ICON_SCRIPTS ${CMAKE_SOURCE_DIR}/scripts/make-desktop-icons.py ${CMAKE_SOURCE_DIR}/scripts/make-icons.py)
  set(TK_ICON_FILES ${TK_ICON_DIR}/scalable/apps/${TK_APP_ID}.svg)
  add_custom_command(
    OUTPUT ${TK_ICON_DIR}/scalable/apps/${TK_APP_ID}.svg
    COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/make-desktop-icons.py ${TK_ICON_DIR}/scalable/apps/${TK_APP_ID}.svg scalable
    DEPENDS ${TK_ICON_SCRIPTS}
    COMMENT "Drawing the desktop icon (scalable)")
  foreach(size IN LISTS TK_ICON_SIZES)
    set(icon ${TK_ICON_DIR}/${size}x${size}/apps/${TK_APP_ID}.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/make-desktop-icons.py ${icon} ${size}
      DEPENDS ${TK_ICON_SCRIPTS}
      COMMENT "Drawing the desktop icon (${size} px)")
    list(APPEND TK_ICON_FILES ${icon})
  endforeach()
  add_custom_target(tk_desktop_icons ALL DEPENDS ${TK_ICON_FILES})
  # File by file, so that a size dropped from the list leaves no stale icon in an old build folder.
  foreach(icon IN LISTS TK_ICON_FILES)
    file(RELATIVE_PATH relative ${TK_ICON_DIR} ${icon})
    get_filename_component(folder ${relative} DIRECTORY)
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${folder})
  endforeach()
endif()
