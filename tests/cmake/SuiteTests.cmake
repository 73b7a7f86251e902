# Run after a test program is built: lists its GoogleTest suites and writes one ctest entry per
# suite, so that a suite's tests share one process (and whatever the process loads once: fonts,
# a GL context, the content) while a failure still names its suite in ctest's summary.
#   cmake -D TEST_EXECUTABLE=... -D TEST_PREFIX=... -D TEST_WORKING_DIR=... -D CTEST_FILE=...
#         [-D TEST_LABELS=a;b] [-D TEST_SOURCES_FILE=... -D THREAD_LABEL=... -D LONG_LABEL=...]
#         -P SuiteTests.cmake
# A suite that one of the program's sources marks with a line THREAD_SUITE(Suite); also gets
# THREAD_LABEL; one marked LONG_SUITE(Suite); gets LONG_LABEL in place of TEST_LABELS; a mark
# naming a suite the program does not list fails the build.
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
endif()

# The suites the sources mark with `mark`(Suite); at file scope, one a line.
function(marked_suites mark out)
  set(found "")
  if(TEST_SOURCES_FILE)
    file(READ "${TEST_SOURCES_FILE}" sources)
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" marks REGEX "^${mark}\\(([A-Za-z0-9_]+)\\);")
      foreach(line IN LISTS marks)
        string(REGEX REPLACE "^${mark}\\(([A-Za-z0-9_]+)\\);.*$" "\\1" suite "${line}")
        list(APPEND found "${suite}")
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES found)
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
marked_suites(THREAD_SUITE thread_suites)
set(unlisted_thread_suites ${thread_suites})
set(long_suites "")
if(LONG_LABEL)
  marked_suites(LONG_SUITE long_suites)
endif()
set(unlisted_long_suites ${long_suites})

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
    list(FIND long_suites "${suite}" long_index)
    list(FIND thread_suites "${suite}" thread_index)
    if(thread_index GREATER -1)
      list(REMOVE_ITEM unlisted_thread_suites "${suite}")
    endif()
    if(long_index GREATER -1)
      # Only the plain build's run takes a long suite, never a sanitizer's.
      set(labels "${LONG_LABEL}")
      list(REMOVE_ITEM unlisted_long_suites "${suite}")
    elseif(thread_index GREATER -1)
      list(APPEND labels "${THREAD_LABEL}")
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
if(unlisted_long_suites)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no suite ${unlisted_long_suites} that LONG_SUITE marks")
endif()
if(unlisted_thread_suites)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no suite ${unlisted_thread_suites} that THREAD_SUITE marks")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
