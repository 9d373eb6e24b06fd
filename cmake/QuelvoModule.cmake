# Every folder of platform/ and src/ is one static library named after it, built
# from the .cpp files it holds; its folder is its public include directory, so the
# program includes <File.h> or "IniFile.h" the way a native program would.
function(quelvo_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_LIBS})
  endif()
endfunction()

# In a sanitizer build every executable gets the one list of leaks to overlook.
function(quelvo_leak_checked target)
  if(TARGET quelvo_leak_suppressions)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:quelvo_leak_suppressions>)
  endif()
endfunction()

# One GoogleTest executable per tests/ folder, from the .cpp files it holds.
function(quelvo_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  quelvo_leak_checked(${target})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/helpers)
  target_compile_definitions(${target} PRIVATE
    QUELVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QUELVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
