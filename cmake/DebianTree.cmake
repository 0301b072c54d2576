# Run by CPack on the staged tree of the Debian package, after the install
# rules and before it is packed: what a Debian package holds beyond the
# install tree. The manual page and the changelog are compressed as Debian
# expects (gzip -9n: no name or time in the header, so the same sources give
# the same bytes), and lintian learns why the game is in /usr/bin.
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})

file(COPY_FILE ${CPACK_SKURROW_PACKAGING_DIR}/changelog ${doc}/changelog)
file(GLOB pages ${root}/share/man/man*/*)
foreach(file ${pages} ${doc}/changelog)
  execute_process(COMMAND gzip -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(COPY_FILE ${CPACK_SKURROW_PACKAGING_DIR}/lintian-overrides ${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME})
