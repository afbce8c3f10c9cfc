# The build's rules for modules and tests. A module sees its own headers and those of the modules
# it declares (and theirs), nothing else: its include root in the build tree holds one link, to
# its own folder, so "engine/core/log.h" resolves only for engine_core and whoever links it. A
# dependency or test library that no module defines fails the configure with its name.

# sledge_include_root(TARGET [PUBLIC|PRIVATE]): the target includes the current source folder as
# <its path from the source root>/..., through a link under build/include/<target>/.
function(sledge_include_root target)
  set(scope PUBLIC)
  if(ARGC GREATER 1)
    set(scope ${ARGV1})
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(REMOVE ${root}/${rel})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Called at the end of the configure: every library a module or test names must exist by then.
function(sledge_require_targets owner)
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib})
      message(SEND_ERROR "${owner} needs ${lib}, which no CMakeLists.txt defines")
    endif()
  endforeach()
endfunction()

function(sledge_defer_require owner)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL sledge_require_targets \"${owner}\" ${ARGN})")
endfunction()

# project_module(NAME [DEPS ...]): a static library from every .cpp of the current folder, seeing
# its own headers and its dependencies' only.
function(project_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${name}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_library(${name} STATIC ${sources})
  sledge_include_root(${name})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY SLEDGE_LIBRARIES ${name})
  set(own ${M_DEPS})
  list(FILTER own EXCLUDE REGEX "::")
  sledge_defer_require(${name} ${own})
endfunction()

# sledge_test(NAME LABEL label LIBS ... [DIR dir] [PROPERTIES ...]): one GoogleTest executable
# from every .cpp of the test folder mirroring the module, its cases registered with CTest under
# the label (and with the further CTest properties given).
function(sledge_test name)
  cmake_parse_arguments(T "" "LABEL;DIR" "LIBS;PROPERTIES" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${name}: no test sources in ${T_DIR}")
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gmock GTest::gtest_main)
  sledge_defer_require(${name} ${T_LIBS})
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} ${T_PROPERTIES} DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()
