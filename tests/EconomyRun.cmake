# Plays tap scripts one after another in one data folder (a restart between each) against the shipped
# content with the economy test files laid over it; every run must pass.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
file(COPY "${SRC}/content/" DESTINATION "${WORK}/content")
file(COPY "${DATA}/economy/powerups.json" "${DATA}/economy/currencies.json" "${DATA}/flow/levels.json"
     DESTINATION "${WORK}/content")
if(TIMER)
  file(WRITE "${WORK}/content/game.json" "{\"gameplayTimer\": {\"enabled\": true, \"newValue\": ${TIMER}}}")
endif()
foreach(script IN LISTS SCRIPTS)
  execute_process(COMMAND "${EXE}" --headless --replay "${DATA}/economy/${script}" --data-dir "${WORK}/data"
                          --content "${WORK}/content"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (exit ${rc}):\n${out}\n${err}")
  endif()
endforeach()
