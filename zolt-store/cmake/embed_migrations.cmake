# Writes OUTPUT, a header with one string constant per SOURCE_DIR/*.sql file in file-name order.
# Every byte is written as a hexadecimal escape, so the constant equals the file exactly (line
# endings, trailing blanks and all), whatever the file holds.
file(GLOB files "${SOURCE_DIR}/*.sql")
list(SORT files)
set(text "// Generated from zolt-store/migrations at build time: edit the .sql files instead.\n")
string(APPEND text "#pragma once\n#include <string_view>\n\n")
string(APPEND text "namespace zolt::store::generated {\n\n")
string(APPEND text "inline constexpr std::string_view kMigrationTexts[] = {\n")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  # Eight bytes to a line of adjacent literals; each escape is complete, so none runs into the next.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f]))" "\\1\"\n        \"" escaped "${escaped}")
  string(APPEND text "    // ${name}\n    std::string_view(\"${escaped}\",\n                     ${size}),\n")
endforeach()
string(APPEND text "};\n\n}  // namespace zolt::store::generated\n")
file(WRITE "${OUTPUT}.tmp" "${text}")
# Unchanged output keeps its time stamp, so nothing recompiles needlessly.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
