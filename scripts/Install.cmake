# Installing: the executable in <prefix>/bin, its read-only files in <prefix>/share/deskmate
# laid out as the staged tree, the desktop entry and the icon where desktops look for them.
# The writable files are copied into the user's data folder at first start (src/desktop).
include(GNUInstallDirs)
set(DM_SHARE ${CMAKE_INSTALL_DATADIR}/deskmate)

install(TARGETS deskmate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The dial-up helper beside it in libexec, where the program looks for it, and the polkit action
# that lets pkexec start it, naming it by its installed path (the prefix is known at install time).
install(TARGETS deskmate-peers RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/deskmate)
install(CODE "
    set(DM_HELPER_PATH \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/deskmate/deskmate-peers\")
    configure_file(${CMAKE_SOURCE_DIR}/data/package/org.deskmate.peers.policy.in
                   \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/polkit-1/actions/org.deskmate.peers.policy\" @ONLY)
")
# Debian's packages carry their copyright and a compressed changelog.
set(DM_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${DM_CHANGELOG}
                   COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/data/package/changelog > ${DM_CHANGELOG}
                   DEPENDS ${CMAKE_SOURCE_DIR}/data/package/changelog)
add_custom_target(package_changelog ALL DEPENDS ${DM_CHANGELOG})
install(FILES ${CMAKE_SOURCE_DIR}/data/package/copyright ${DM_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
set(CPACK_PACKAGE_CONTACT "Deskmate developers <deskmate@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop companion for GSM/GPRS modems with a Wavecom chipset")
# The summary above is the first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "SMS, SIM and PC phonebooks with groups, voice calls, the choice of network
and dial-up connections over the modem, in one window.

The user needs the groups dialout (the modem's serial port) and dip (pon,
poff and the dial-up connections): sudo adduser $USER dialout and
sudo adduser $USER dip, then log out and in again. Writing a dial-up
connection asks for an administrator's password (pkexec).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
# The libraries come from dpkg-shlibdeps; the platform plugin, the fonts for Chinese, Thai and
# Hebrew, the desktop's program look-up, pkexec for the dial-up helper and what Qt's GStreamer
# backend needs to play .wav (good plugins) and .mid (fluidsynth in the bad plugins, with a
# sound font) are needed at run time without being linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6gui6, xdg-utils, fonts-wqy-microhei, fonts-thai-tlwg, fonts-dejavu-core, pkexec | policykit-1, \
gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ppp, gstreamer1.0-pulseaudio | gstreamer1.0-alsa")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
