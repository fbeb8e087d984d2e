# Plays one tap script headless in a fresh data folder; the game's exit code is the verdict.
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(COMMAND "${EXE}" --headless --replay "${SCRIPT}" --data-dir "${DATA}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay ${SCRIPT} failed (exit ${rc})")
endif()
