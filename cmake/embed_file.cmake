# SPDX-License-Identifier: MIT
# Writes a C++ source that holds the bytes of INPUT as the array NAME (and NAME##Size), declared
# in HEADER. Run as: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -DHEADER=... -P embed_file.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
set(body "")
set(at 0)
while(at LESS length)
  string(SUBSTRING "${hex}" ${at} 48 row)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," row "${row}")
  string(APPEND body "    ${row}\n")
  math(EXPR at "${at} + 48")
endwhile()
get_filename_component(source_name ${INPUT} NAME)
file(WRITE ${OUTPUT}.new
  "// Made at build time from ${source_name}.\n"
  "#include \"${HEADER}\"\n\n"
  "const uint8_t ${NAME}[] = {\n${body}};\n"
  "const size_t ${NAME}Size = sizeof ${NAME};\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
# Newer than its input even when unchanged, or the build would embed it again every time.
file(TOUCH_NOCREATE ${OUTPUT})
