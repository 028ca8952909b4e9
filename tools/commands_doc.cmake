# docs/commands.md as `qeli-tool script commands` writes it: with -DWRITE=ON the page is written,
# otherwise this fails when the committed page differs.
execute_process(COMMAND ${TOOL} script commands OUTPUT_VARIABLE written RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qeli-tool script commands failed (${result})")
endif()
if(WRITE)
  file(WRITE ${PAGE} "${written}")
  return()
endif()
file(READ ${PAGE} committed)
if(NOT written STREQUAL committed)
  message(FATAL_ERROR "docs/commands.md is out of date: run `ninja -C build/test commands-doc` and commit it")
endif()
