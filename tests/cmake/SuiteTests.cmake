# Run after a test program is built: lists its GoogleTest suites and writes the ctest entries.
# The suites run together in one process, which starts the program, its GL context and what
# it loads once (half the time of a unit test run went to starting a process per suite, with
# the sanitizers); a failure's output names the failing tests.
#   cmake -D TEST_EXECUTABLE=... -D TEST_PREFIX=... -D TEST_WORKING_DIR=... -D CTEST_FILE=...
#         [-D TEST_LABELS=a;b] [-D TEST_SOURCES_FILE=... -D THREAD_LABEL=... -D LONG_LABEL=...]
#         -P SuiteTests.cmake
# A suite that one of the program's sources marks with a line THREAD_SUITE(Suite); is an entry
# of its own that also gets THREAD_LABEL, so that the thread sanitizer run takes exactly those;
# one marked LONG_SUITE(Suite); is an entry of its own with LONG_LABEL in place of TEST_LABELS;
# a mark naming a suite the program does not list fails the build.
# TEST_LABELS may come separated by commas, which pass unchanged through a build command.
string(REPLACE "," ";" TEST_LABELS "${TEST_LABELS}")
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
set(apart "")
# One suite in an entry of its own.
macro(suite_entry suite labels)
  string(APPEND script
    "add_test([==[${TEST_PREFIX}${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
    "set_tests_properties([==[${TEST_PREFIX}${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " LABELS [==[${labels}]==])\n")
  list(APPEND apart "${suite}.*")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
    list(FIND long_suites "${suite}" long_index)
    list(FIND thread_suites "${suite}" thread_index)
    if(thread_index GREATER -1)
      list(REMOVE_ITEM unlisted_thread_suites "${suite}")
    endif()
    if(long_index GREATER -1)
      # Only the plain build's run takes a long suite, never a sanitizer's.
      list(REMOVE_ITEM unlisted_long_suites "${suite}")
      suite_entry("${suite}" "${LONG_LABEL}")
    elseif(thread_index GREATER -1)
      suite_entry("${suite}" "${TEST_LABELS};${THREAD_LABEL}")
    endif()
  endif()
endforeach()
# Every other suite, in one process. It is among the longest entries, so it starts early.
if(count GREATER 0)
  list(LENGTH apart apart_count)
  if(apart_count LESS count)
    set(filter "")
    if(apart)
      list(JOIN apart ":" filter)
      set(filter " [==[--gtest_filter=-${filter}]==]")
    endif()
    string(APPEND script
      "add_test([==[${TEST_PREFIX}suites]==] [==[${TEST_EXECUTABLE}]==]${filter} --gtest_brief=1)\n"
      "set_tests_properties([==[${TEST_PREFIX}suites]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
      " LABELS [==[${TEST_LABELS}]==] COST 300 TIMEOUT 1800)\n")
  endif()
endif()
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
