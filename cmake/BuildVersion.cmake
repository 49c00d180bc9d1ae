# Writes OUTPUT, a source file defining app::BuildVersion(), from `git describe` in SOURCE_DIR; RELEASE
# alone when git is missing or SOURCE_DIR is no checkout. The file is rewritten only when the text
# changes, so an unchanged version rebuilds nothing.
set(version "${RELEASE}")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" describe --always --dirty --tags
                  OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND described)
    set(version "${RELEASE} (git ${described})")
  endif()
endif()
set(text "// Written at build time by cmake/BuildVersion.cmake.\n#include \"app/BuildVersion.h\"\n\nnamespace app {\n\nconst char* BuildVersion() {\n    return \"${version}\";\n}\n\n}  // namespace app\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
