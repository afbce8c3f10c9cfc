# Run at every build (cmake -P): writes OUT, a header with the version and the commit the build
# comes from, touching it only when they changed. A tree with uncommitted changes reads
# "<commit>-modified"; outside a git checkout the commit is SLEDGE_COMMIT when given, else
# "unknown".
if(NOT SLEDGE_COMMIT)
  execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE SLEDGE_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(SLEDGE_COMMIT unknown)
  else()
    execute_process(COMMAND git -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      string(APPEND SLEDGE_COMMIT -modified)
    endif()
  endif()
endif()
file(CONFIGURE OUTPUT ${OUT} CONTENT "#pragma once
// Written by the build (cmake/build_info.cmake): what --version reports.
namespace sledge_build {
constexpr const char* kVersionText = \"${VERSION} (commit ${SLEDGE_COMMIT})\";
}  // namespace sledge_build
")
