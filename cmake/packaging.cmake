# Installation (cmake --install) and the Debian package (cpack -G DEB).
# Both take the program as built; they do not build the tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

include(GNUInstallDirs)

# udev reads rules below /usr/lib and /usr/local/lib alike, so a path relative
# to the prefix serves both the package and a local install.
set(MAGSTRIPE_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
  "Where the device access rules go (relative to the install prefix, or absolute)")
set(MAGSTRIPE_BASH_COMPLETION_DIR "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" CACHE STRING
  "Where the bash completion goes (relative to the install prefix, or absolute)")

# Manual pages are installed compressed; -n keeps the result the same on every build.
set(manual_page "${CMAKE_CURRENT_SOURCE_DIR}/src/cli/magstripe.1")
set(manual_page_gz "${CMAKE_CURRENT_BINARY_DIR}/magstripe.1.gz")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${manual_page}")
execute_process(COMMAND gzip -9n -c "${manual_page}" OUTPUT_FILE "${manual_page_gz}" COMMAND_ERROR_IS_FATAL ANY)

install(TARGETS magstripe RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${manual_page_gz}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
# The form of decode's JSON output, for tools that read it; the manual page names it.
install(FILES src/report/decode-output.schema.json DESTINATION "${CMAKE_INSTALL_DATADIR}/magstripe")
install(FILES packaging/60-magstripe.rules DESTINATION "${MAGSTRIPE_UDEV_RULES_DIR}")
install(FILES packaging/magstripe.bash DESTINATION "${MAGSTRIPE_BASH_COMPLETION_DIR}" RENAME magstripe)
install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME magstripe)
set(CPACK_PACKAGE_VENDOR "Magstripe Analyzer developers")
set(CPACK_PACKAGE_CONTACT "Magstripe Analyzer developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen terminal analyzer for magnetic-stripe cards")
set(CPACK_PACKAGE_DESCRIPTION
  "Captures a track's bits from a clock-and-data reader on a parallel port,\n\
a recorded or live sound-card swipe, or an MSR605-class reader-writer;\n\
shows every bit, decodes ISO/IEC 7811 and other codings, edits tracks as\n\
bits, characters or hex, saves and loads records and writes a track back\n\
onto a card. Subcommands decode, encode and convert tracks in batches.\n\
Without hardware it works against a simulated card slot.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The completion file is only read by bash-completion's loader.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(MAGSTRIPE_TESTS)
  add_test(NAME packaging
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/tests/packaging/package_test.sh"
            "${CMAKE_CURRENT_BINARY_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_VERSION}")
  add_test(NAME bash_completion
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/tests/packaging/completion_test.sh"
            "${CMAKE_CURRENT_SOURCE_DIR}/packaging/magstripe.bash")
  set_tests_properties(packaging PROPERTIES TIMEOUT 120)
endif()
