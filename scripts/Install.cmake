# Installing: the executable in <prefix>/bin, its read-only files in <prefix>/share/deskmate
# laid out as the staged tree, the desktop entry and the icon where desktops look for them.
# The writable files are copied into the user's data folder at first start (src/desktop).
include(GNUInstallDirs)
set(DM_SHARE ${CMAKE_INSTALL_DATADIR}/deskmate)

install(TARGETS deskmate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/ch_texts.ombu ${CMAKE_SOURCE_DIR}/data/TM4470.ini ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${DM_SHARE}/bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/wizard/ DESTINATION ${DM_SHARE}/bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/manual DESTINATION ${DM_SHARE}/bin)
install(DIRECTORY ${DM_STAGE_DIR}/bin/ DESTINATION ${DM_SHARE}/bin
        FILES_MATCHING PATTERN "*.bin" PATTERN "*.png")
install(FILES ${DM_STAGE_DIR}/DB/tm4470_.mdb ${DM_DEFAULT_DATABASE} DESTINATION ${DM_SHARE}/DB)
install(DIRECTORY DESTINATION ${DM_SHARE}/MELODY)
install(FILES ${CMAKE_SOURCE_DIR}/data/deskmate.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DM_STAGE_DIR}/bin/pictures/deskmate.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

set(CPACK_PACKAGE_NAME deskmate)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Deskmate developers")
set(CPACK_PACKAGE_CONTACT "Deskmate developers <deskmate@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop companion for GSM/GPRS modems with a Wavecom chipset")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
# The libraries come from dpkg-shlibdeps; the platform plugin, the fonts for Chinese, Thai and
# Hebrew and the desktop's program look-up are needed at run time without being linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6gui6, xdg-utils, fonts-wqy-microhei, fonts-thai-tlwg, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ppp")
set(CPACK_GENERATOR DEB)
include(CPack)
