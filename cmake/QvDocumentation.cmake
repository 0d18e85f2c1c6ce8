# The Help menu's documents: groff ms sources in docs/help, typeset as PDF into the build's
# documentation folder, which the program finds beside it (qv_link_support_folders).
find_program(GROFF_PROGRAM groff)
set(QV_DOCUMENTATION_DIR ${PROJECT_BINARY_DIR}/documentation)
file(MAKE_DIRECTORY ${QV_DOCUMENTATION_DIR})

if(NOT GROFF_PROGRAM)
  message(WARNING "groff not found (scripts/setup installs it): the Help documents are not built")
  return()
endif()

set(qv_documents)
foreach(name QuavermintSolo readme licence)
  set(source ${PROJECT_SOURCE_DIR}/docs/help/${name}.ms)
  set(output ${QV_DOCUMENTATION_DIR}/${name}.pdf)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sh -c "\"$1\" -t -ms -Tpdf \"$2\" > \"$3\"" typeset ${GROFF_PROGRAM} ${source} ${output}
    DEPENDS ${source}
    COMMENT "Typesetting ${name}.pdf"
    VERBATIM)
  list(APPEND qv_documents ${output})
endforeach()
add_custom_target(qv_documentation ALL DEPENDS ${qv_documents})
