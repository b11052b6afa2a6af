# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (make package): keisan_<version>_<arch>.deb in the build folder,
# installing under /usr, with the manual page, the copyright file and the changelog.
# Included from the top-level CMakeLists.txt, so that CPack sees the whole project.
set(KEISAN_PACKAGE_MAINTAINER "The keisan developers <keisan@example.org>" CACHE STRING
    "The Maintainer field of the Debian package and of its changelog")
# The date of this version, as the changelog writes it (the metainfo has it too).
set(KEISAN_RELEASE_DATE "Tue, 22 Dec 2026 12:00:00 +0000")
set(package_files ${CMAKE_BINARY_DIR}/package)
configure_file(${CMAKE_CURRENT_LIST_DIR}/keisan.1 ${package_files}/keisan.1 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${package_files}/changelog @ONLY)
add_custom_command(OUTPUT ${package_files}/keisan.1.gz ${package_files}/changelog.gz
    COMMAND gzip -9n -c ${package_files}/keisan.1 > ${package_files}/keisan.1.gz
    COMMAND gzip -9n -c ${package_files}/changelog > ${package_files}/changelog.gz
    DEPENDS ${package_files}/keisan.1 ${package_files}/changelog)
add_custom_target(keisan-package-files ALL DEPENDS ${package_files}/keisan.1.gz ${package_files}/changelog.gz)
install(FILES ${package_files}/keisan.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${package_files}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keisan)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KEISAN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Used at run time without being linked: the Japanese face, the alert sound and the
# library that plays it (opened on first use), the window-system plugins and Qt's
# Japanese translation (for the print dialogs), Qt SQL's SQLite driver (for the parents'
# record). The web engine's packages, its helper process among them, and Qt PrintSupport's
# and Qt SQL's come from the modules' libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, sound-theme-freedesktop, libcanberra0, qt6-qpa-plugins, qt6-translations-l10n, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "arithmetic drill for young children, with a Japanese interface
A child works through sheets of six sums (subtraction, addition,
multiplication, division) or nine (one times table), types the answers with
the keyboard or an on-screen keypad, and sees every row marked right or
wrong; holding a button shows the correct answers. A parent fills the sheets
by typing or with fixed problem sets that step through an endless, fixed
sequence. A small study-time window and a small browser window complete it.
Nothing is saved, unless a parent prints a sheet to a PDF file.")
include(CPack)
