# The installed product: the host, its libraries and the package in one private folder (each finds
# the others beside itself), the command in the programs' folder, the sample reports, a desktop
# entry and the product's icon; and a Debian package of all that (cpack -G DEB).
include(GNUInstallDirs)
set(BACKOFFICE_PRIVATE_DIR lib/backoffice)
# Every file below is of one component, which cpack installs by name (CPACK_INSTALL_CMAKE_PROJECTS):
# its record of what it installed into its staging folder goes to install_manifest_backoffice.txt,
# and install_manifest.txt stays the record of `cmake --install`, by which a prefix install is
# removed.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME backoffice)

install(TARGETS backoffice host_app host_frm host_qr host_qr_print host_qsl host_ger host_lib
  host_db host_vcl host_rtl host_sample Pkg_Svc47100
  RUNTIME DESTINATION ${BACKOFFICE_PRIVATE_DIR}
  LIBRARY DESTINATION ${BACKOFFICE_PRIVATE_DIR})
# The command is a link to the host, which finds its package in its own folder; installed as a
# file, the link is in the install's manifest with the rest.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/command)
file(CREATE_LINK ../${BACKOFFICE_PRIVATE_DIR}/backoffice ${CMAKE_BINARY_DIR}/command/backoffice
  SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/command/backoffice DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sample/reports/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/backoffice/reports FILES_MATCHING PATTERN "*.rep" PATTERN "*.svg")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/backoffice.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# The user guide is read by the program (Ajuda > Guia do usuário), so it stands with the product's
# data; the administrator's guide with the documentation.
set(BACKOFFICE_GUIDE_DIR ${CMAKE_INSTALL_DATADIR}/backoffice)
install(FILES ${PROJECT_SOURCE_DIR}/docs/guia-do-usuario.md DESTINATION ${BACKOFFICE_GUIDE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/admin-guide.md ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The program finds the installed guide from its own folder; run from the build tree, the source's.
file(RELATIVE_PATH guide_from_program /${BACKOFFICE_PRIVATE_DIR} /${BACKOFFICE_GUIDE_DIR})
target_compile_definitions(host_app PRIVATE
  BACKOFFICE_INSTALLED_GUIDE="${guide_from_program}/guia-do-usuario.md"
  BACKOFFICE_BUILD_PROGRAM_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
  BACKOFFICE_SOURCE_GUIDE="${PROJECT_SOURCE_DIR}/docs/guia-do-usuario.md")
# The example units of a monthly unattended export, for the user's own systemd: the service starts
# the command of the prefix installed into, which is known only as the files are installed. Made
# there, it is added to the install's manifest by hand.
set(BACKOFFICE_USER_UNIT_DIR lib/systemd/user)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/backoffice-export.timer
  DESTINATION ${BACKOFFICE_USER_UNIT_DIR})
install(CODE "
  set(BACKOFFICE_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/backoffice\")
  set(unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${BACKOFFICE_USER_UNIT_DIR}/backoffice-export.service\")
  message(STATUS \"Installing: \${unit}\")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/backoffice-export.service.in \"\${unit}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${unit}\")")

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};backoffice;backoffice;/")
set(CPACK_PACKAGE_NAME backoffice)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Backoffice")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Retaguarda de vendas: relatórios de consumo por serviço por filial, loja e caixa")
set(CPACK_PACKAGE_DESCRIPTION
  "The back-office desktop application with its report screen Consumo por Serviço, on SQLite, PostgreSQL or Firebird.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Backoffice <backoffice@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION office)
# The libraries it links come from dpkg-shlibdeps; what it loads at run time is named here: the
# client libraries of PostgreSQL and Firebird and the spreadsheet writer, which the host loads on
# their first use (host/rtl/LibraryOnUse.h), the toolkit's SQL drivers, its window-system plugins,
# its Portuguese translations, the fonts the screens are laid out with, and the engine that opens a
# Firebird file of this computer.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libpq5, libfbclient2, libxlsxwriter4, libqt6sql6-sqlite, libqt6sql6-psql, libqt6sql6-ibase, qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation, firebird3.0-server-core")
include(CPack)
