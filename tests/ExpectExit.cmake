# Runs CMD (a ;-list) and passes only on exit code CODE with output matching MATCH: a crash or a
# sanitizer abort exits with another code and fails.
execute_process(COMMAND ${CMD} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${rc}" STREQUAL "${CODE}")
  message(FATAL_ERROR "expected exit code ${CODE}, got ${rc}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "output lacks '${MATCH}'\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
