# Installing and packaging the game: `cmake --install` lays out a prefix the way a Linux desktop
# expects (the executable, its resource root, a menu entry, icons, AppStream metainfo), and
# `cpack -G DEB` makes a Debian package of the same files.

include(GNUInstallDirs)

set(QUILLORY_APP_ID org.quillory.Quillory)
set(QUILLORY_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/quillory)

# The installed game finds its resource root from where its executable is, so the prefix can be
# anywhere (/usr, /usr/local, a home folder) without --assets.
file(RELATIVE_PATH QUILLORY_ASSETS_FROM_BINDIR
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/quillory)
target_compile_definitions(quillory PRIVATE
  QUILLORY_INSTALLED_ASSETS="${QUILLORY_ASSETS_FROM_BINDIR}")

install(TARGETS quillory RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Everything the build's resource root holds: the copied and the generated assets and the
# fonts' licence notices.
install(DIRECTORY ${QUILLORY_RESOURCE_ROOT}/ DESTINATION ${QUILLORY_INSTALL_ASSETS})
if(QUILLORY_ICON_ROOT)
  install(DIRECTORY ${QUILLORY_ICON_ROOT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUILLORY_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUILLORY_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package. Its dependencies are read off the executable by dpkg-shlibdeps
# (Debian's dpkg-dev).
set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VENDOR "The Quillory developers")
set(CPACK_PACKAGE_CONTACT "The Quillory developers <maintainers@quillory.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seek-and-find game with ten painted levels")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Ten painted scenes, each hiding ten objects among look-alike clutter. A tray shows what to "
  "find next, a hint meter makes the next object sparkle, a clock runs while you search, and "
  "every level earns one to three stars, which the game keeps.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

if(QUILLORY_BUILD_TESTS)
  # Installs into a fresh prefix and plays from there (tests/install/InstallTest.cmake).
  add_test(NAME install_runs_from_its_prefix
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DPREFIX=${CMAKE_BINARY_DIR}/tests/install-prefix
            -DAPP_ID=${QUILLORY_APP_ID} -DVERSION=${PROJECT_VERSION}
            -P ${CMAKE_SOURCE_DIR}/tests/install/InstallTest.cmake)
  set_tests_properties(install_runs_from_its_prefix PROPERTIES TIMEOUT 120)
  # The menu entry and the metainfo, checked by the validators of their formats when installed.
  find_program(QUILLORY_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(QUILLORY_APPSTREAMCLI appstreamcli)
  if(QUILLORY_DESKTOP_FILE_VALIDATE)
    add_test(NAME install_desktop_entry_valid
      COMMAND ${QUILLORY_DESKTOP_FILE_VALIDATE}
              ${CMAKE_SOURCE_DIR}/packaging/${QUILLORY_APP_ID}.desktop)
    # It exits 0 on warnings and hints; they count here too.
    set_tests_properties(install_desktop_entry_valid PROPERTIES FAIL_REGULAR_EXPRESSION ".")
  endif()
  if(QUILLORY_APPSTREAMCLI)
    add_test(NAME install_metainfo_valid
      COMMAND ${QUILLORY_APPSTREAMCLI} validate --no-net
              ${CMAKE_SOURCE_DIR}/packaging/${QUILLORY_APP_ID}.metainfo.xml)
  endif()
endif()
