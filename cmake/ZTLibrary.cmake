# zt_library(<target> [SHARED] DEPS <libs...> [TEST_DEPS <libs...>]
#            [EXTRA_SOURCES <files...>] [TEST_ENVIRONMENT <VAR=value>])
# Builds the library of the current folder from its *.cpp files (tests and
# fuzz targets excluded) plus EXTRA_SOURCES (generated files, for example)
# and, when tests are on, one test binary from its *_test.cpp files.
set_property(GLOBAL PROPERTY ZT_ALL_LIBRARIES "")

function(zt_library target)
  cmake_parse_arguments(ARG "SHARED" "TEST_ENVIRONMENT" "DEPS;TEST_DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_(test|fuzz)\\.cpp$")
  list(APPEND sources ${ARG_EXTRA_SOURCES})
  if(NOT sources)
    # Headers only, so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  else()
    if(ARG_SHARED)
      add_library(${target} SHARED ${sources})
    else()
      add_library(${target} STATIC ${sources})
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZT_ALL_LIBRARIES ${target})

  if(ZT_BUILD_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(tests)
      add_executable(${target}_tests ${tests})
      # One folder for all test programs, a sibling of bin/ and share/, so that a
      # test finds the install data where the programs do.
      set_target_properties(${target}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
      target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
      target_compile_definitions(${target}_tests PRIVATE
        ZT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZT_BINARY_DIR="${PROJECT_BINARY_DIR}")
      # Discovery hands each list element over as an argument of its own, so
      # the extra variable travels as a one-element modification.
      set(extra "")
      if(ARG_TEST_ENVIRONMENT)
        string(REPLACE "=" "=set:" modification "${ARG_TEST_ENVIRONMENT}")
        set(extra ENVIRONMENT_MODIFICATION "${modification}")
      endif()
      gtest_discover_tests(${target}_tests DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "ZT_TEST_BINARY_DIR=${PROJECT_BINARY_DIR}" ${extra})
      # The same environment, one variable a line, for scripts/run_test_programs.sh,
      # which runs the program whole.
      set(environment "ZT_TEST_BINARY_DIR=${PROJECT_BINARY_DIR}" ${ARG_TEST_ENVIRONMENT})
      list(JOIN environment "\n" lines)
      file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/tests/${target}_tests.environment
           CONTENT "${lines}\n")
    endif()
  endif()
endfunction()
