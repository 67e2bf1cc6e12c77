# Desktop integration for `cmake --install`: the program, its help page, a
# launcher that takes files, the icon and the MIME type of .loan documents.
include(GNUInstallDirs)
install(TARGETS brellum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/help/About\ Brellum.html
        DESTINATION ${CMAKE_INSTALL_DATADIR}/brellum)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/brellum.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/brellum-loan.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/brellum.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# In the build tree the help page stands beside the program, where it looks
# for it first.
add_custom_command(TARGET brellum POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          "${CMAKE_SOURCE_DIR}/resources/help/About Brellum.html"
          "$<TARGET_FILE_DIR:brellum>/About Brellum.html"
  VERBATIM)
