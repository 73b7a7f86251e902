# Run after a test program is built: lists its GoogleTest suites and writes one ctest entry per
# suite, so that a suite's tests share one process (and whatever the process loads once: fonts,
# a GL context, the content) while a failure still names its suite in ctest's summary.
#   cmake -D TEST_EXECUTABLE=... -D TEST_PREFIX=... -D TEST_WORKING_DIR=... -D CTEST_FILE=...
#         [-D TEST_LABELS=a;b] [-D TEST_SOURCES_FILE=... -D THREAD_LABEL=...] -P SuiteTests.cmake
# A suite that one of the program's sources marks with a line THREAD_SUITE(Suite); also gets
# THREAD_LABEL; a mark naming a suite the program does not list fails the build.
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
endif()

set(thread_suites "")
if(TEST_SOURCES_FILE)
  file(READ "${TEST_SOURCES_FILE}" sources)
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" marks REGEX "^THREAD_SUITE\\(([A-Za-z0-9_]+)\\);")
    foreach(mark IN LISTS marks)
      string(REGEX REPLACE "^THREAD_SUITE\\(([A-Za-z0-9_]+)\\);.*$" "\\1" suite "${mark}")
      list(APPEND thread_suites "${suite}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES thread_suites)
endif()
set(unlisted_thread_suites ${thread_suites})

# Suite lines start in column 0 and end in a dot, perhaps followed by "  # TypeParam = ...".
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${TEST_PREFIX}${suite}")
    set(labels "${TEST_LABELS}")
    list(FIND thread_suites "${suite}" thread_index)
    if(thread_index GREATER -1)
      list(APPEND labels "${THREAD_LABEL}")
      list(REMOVE_ITEM unlisted_thread_suites "${suite}")
    endif()
    string(APPEND script
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
      " LABELS [==[${labels}]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite")
endif()
if(unlisted_thread_suites)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no suite ${unlisted_thread_suites} that THREAD_SUITE marks")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
