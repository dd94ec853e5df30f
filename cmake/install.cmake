# Install and package: the program, the lesson programs, the desktop entry, the
# icons (drawn by icongen), the man page and the AppStream metainfo, under the
# usual places below CMAKE_INSTALL_PREFIX; `cpack -G DEB` packs the same files.
include(GNUInstallDirs)
set(CPUSIM_APP_ID org.cpusim.cpusim)
set(CPUSIM_MAINTAINER "cpusim maintainers <maintainers@cpusim.org>" CACHE STRING
  "Maintainer named in the Debian package")
set(CPUSIM_ICON_SIZES 16 24 32 48 64 128 256)
set(PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGED ${CMAKE_BINARY_DIR}/packaging)

# The icon: cpusim.svg and NxN/cpusim.png, drawn at build time.
add_executable(icongen tools/icongen.cpp)
target_link_libraries(icongen PRIVATE ZLIB::ZLIB)
set(ICON_OUTPUTS ${PACKAGED}/icons/cpusim.svg)
foreach(size ${CPUSIM_ICON_SIZES})
  list(APPEND ICON_OUTPUTS ${PACKAGED}/icons/${size}x${size}/cpusim.png)
endforeach()
add_custom_command(OUTPUT ${ICON_OUTPUTS}
  COMMAND icongen ${PACKAGED}/icons ${CPUSIM_ICON_SIZES}
  DEPENDS icongen
  COMMENT "Drawing the icon")

# The man page and the Debian changelog, compressed as Debian keeps them (no
# name or time stamp in the gzip header, so the package is reproducible).
configure_file(${PACKAGING}/changelog.in ${PACKAGED}/changelog @ONLY)
configure_file(${PACKAGING}/${CPUSIM_APP_ID}.metainfo.xml.in
  ${PACKAGED}/${CPUSIM_APP_ID}.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${PACKAGED}/cpusim.1.gz
  COMMAND gzip -9nc ${PACKAGING}/cpusim.1 > ${PACKAGED}/cpusim.1.gz
  DEPENDS ${PACKAGING}/cpusim.1)
add_custom_command(OUTPUT ${PACKAGED}/changelog.gz
  COMMAND gzip -9nc ${PACKAGED}/changelog > ${PACKAGED}/changelog.gz
  DEPENDS ${PACKAGED}/changelog)
add_custom_target(packaging ALL DEPENDS ${ICON_OUTPUTS} ${PACKAGED}/cpusim.1.gz
  ${PACKAGED}/changelog.gz)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS cpusim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The lesson programs as the build assembled them, with their sources.
install(FILES ${LESSON_PROGRAMS} ${EXAMPLE_SOURCES} DESTINATION ${CMAKE_INSTALL_DATADIR}/cpusim/examples)
# The tasks for --check, with their solutions and wrong programs.
if(EXISTS ${CMAKE_SOURCE_DIR}/examples/aufgaben)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/aufgaben DESTINATION ${CMAKE_INSTALL_DATADIR}/cpusim/examples
    FILES_MATCHING PATTERN "*.AUF" PATTERN "*.ASM" PATTERN "*.CPU")
endif()
install(FILES ${PACKAGING}/${CPUSIM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGED}/${CPUSIM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGED}/icons/cpusim.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${CPUSIM_ICON_SIZES})
  install(FILES ${PACKAGED}/icons/${size}x${size}/cpusim.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PACKAGED}/cpusim.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING}/copyright ${PACKAGED}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# zlib is linked in on purpose (start-up loads no further library) and only
# compresses the program's own pictures; lintian is told so.
install(FILES ${PACKAGING}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME cpusim)

# The Debian package cpusim_VERSION_amd64.deb. The window loads SDL2 only when
# it opens, so the package names it; the libraries linked in (libc, giflib)
# are found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME cpusim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CPUSIM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching simulator of a tiny 8-bit von Neumann computer")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Students type short machine programs, keep them in 256-byte program files
and run them one instruction or one micro step at a time, while a block
diagram of control unit, ALU, registers, memory and buses names every micro
step and carries the moved byte across the screen. German user interface
with an English edition; headless runs and batch tools for teachers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)

# The package, the install and the web folder checked in place; make test
# builds them first (make deb, make site) and names the folders here.
set(CPUSIM_PACKAGE_BUILD "" CACHE PATH "Build folder make deb packed (empty: no package tests)")
if(CPUSIM_TESTS AND CPUSIM_PACKAGE_BUILD)
  foreach(group Deb Install)
    add_test(NAME package_${group} COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/install/package_test.py
      --build ${CPUSIM_PACKAGE_BUILD} --source ${CMAKE_SOURCE_DIR} --version ${PROJECT_VERSION} ${group})
    set_tests_properties(package_${group} PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
  endforeach()
endif()
# The web folder to hand out, made from the page make web built (the web_page
# fixture), and the set-up by need.
if(CPUSIM_TESTS)
  add_test(NAME setup_by_need COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/install/deps_test.py
    --source ${CMAKE_SOURCE_DIR})
  add_test(NAME lessons_in_the_build COMMAND /usr/bin/python3
    ${CMAKE_SOURCE_DIR}/tests/install/lessons_test.py --source ${CMAKE_SOURCE_DIR})
  add_test(NAME site_package COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/install/site_test.py
    --site ${CPUSIM_WEB_BUILD}/site --source ${CMAKE_SOURCE_DIR} --version ${PROJECT_VERSION})
  set_tests_properties(site_package PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
    FIXTURES_REQUIRED web_page)
endif()
