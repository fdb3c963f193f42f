# SPDX-License-Identifier: MIT
# install_record.txt, as cmake/install_record.cmake writes it: the files an install wrote over
# ("replaced PATH") and the folders it made ("made PATH"), as two lists; both empty when there
# is no record.
function(korvane_read_install_record record replaced_var made_var)
  set(replaced "")
  set(made "")
  if(EXISTS "${record}")
    file(STRINGS "${record}" lines REGEX "^replaced ")
    list(TRANSFORM lines REPLACE "^replaced " "" OUTPUT_VARIABLE replaced)
    file(STRINGS "${record}" lines REGEX "^made ")
    list(TRANSFORM lines REPLACE "^made " "" OUTPUT_VARIABLE made)
  endif()
  set(${replaced_var} "${replaced}" PARENT_SCOPE)
  set(${made_var} "${made}" PARENT_SCOPE)
endfunction()
