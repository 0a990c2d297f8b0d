# What `cmake --install` puts under the prefix beyond each folder's own data rules: the programs
# a user runs, their manual pages, the licences of the sources the dictionaries are built from,
# and the session-bus service file that starts the engine server when a client asks for it.
# `cmake --install build --strip` strips the programs.

install(TARGETS zt_translate_file zt_dictionary zt_translate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/doc/man/zt_translate_file.1 ${PROJECT_SOURCE_DIR}/doc/man/zt_dictionary.1
              ${PROJECT_SOURCE_DIR}/doc/man/zt_translate.1
              ${PROJECT_SOURCE_DIR}/doc/man/ZPEJTranslationEngine.1
              ${PROJECT_SOURCE_DIR}/doc/man/ZPJETranslationEngine.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The built dictionaries derive from these packages' data; their licences (EDICT's and
# ENAMDICT's CC BY-SA, WordNet's, link-grammar's, IPAdic's) travel with them.
set(ZT_LICENCE_PACKAGES edict enamdict wordnet-base link-grammar-dictionaries-en mecab-ipadic)
foreach(package ${ZT_LICENCE_PACKAGES})
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "${copyright} is missing: run scripts/deps.sh")
  endif()
  install(FILES ${copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR}/licences RENAME ${package})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/doc/licences-README
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/licences RENAME README)

# The engine's class takes this name on the session bus when its server runs (the bus name of
# its CLSID); the bus starts the installed server for a client that asks for the name. The file
# is written at install time, so that it names the program under the prefix installed to.
set(ZT_ENGINE_BUS_NAME org.ztpro.Com.Class.X916809700E124347A301A067E21EB5F4)
install(CODE "
  set(services \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services\")
  file(MAKE_DIRECTORY \"\${services}\")
  message(STATUS \"Installing: \${services}/${ZT_ENGINE_BUS_NAME}.service\")
  file(WRITE \"\${services}/${ZT_ENGINE_BUS_NAME}.service\"
       \"[D-BUS Service]\\nName=${ZT_ENGINE_BUS_NAME}\\nExec=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ZPEJTranslationEngine -Embedding\\n\")
")
# The same for the Japanese-to-English engine's class.
set(ZT_JE_ENGINE_BUS_NAME org.ztpro.Com.Class.X89560F1021204D59878D9A94B10AC0F7)
install(CODE "
  set(services \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services\")
  file(MAKE_DIRECTORY \"\${services}\")
  message(STATUS \"Installing: \${services}/${ZT_JE_ENGINE_BUS_NAME}.service\")
  file(WRITE \"\${services}/${ZT_JE_ENGINE_BUS_NAME}.service\"
       \"[D-BUS Service]\\nName=${ZT_JE_ENGINE_BUS_NAME}\\nExec=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ZPJETranslationEngine -Embedding\\n\")
")

if(ZT_BUILD_TESTS)
  find_program(ZT_DBUS_RUN_SESSION dbus-run-session REQUIRED)
  add_test(NAME Install.TranslatesWithTheInstalledFilesOnly
           COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/install_test.sh ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR} ${ZT_ENGINE_BUS_NAME} "${ZT_SANITIZE}")
  set_tests_properties(Install.TranslatesWithTheInstalledFilesOnly PROPERTIES TIMEOUT 600)
endif()
