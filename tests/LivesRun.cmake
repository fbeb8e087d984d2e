# Plays tap scripts one after another in one data folder (a restart between each) against the shipped
# content with the flow test levels laid over it; every run must pass. GAME: the game settings' JSON.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
file(COPY "${SRC}/content/" DESTINATION "${WORK}/content")
configure_file("${DATA}/flow/levels.json" "${WORK}/content/levels.json" COPYONLY)
file(WRITE "${WORK}/content/currencies.json" "{\"currencies\": [{\"currencyType\": \"Coins\", \"defaultAmount\": 200}]}")
if(GAME)
  file(WRITE "${WORK}/content/game.json" "${GAME}")
endif()
string(REPLACE "," ";" scripts "${SCRIPTS}")
foreach(script IN LISTS scripts)
  execute_process(COMMAND "${EXE}" --headless --replay "${DATA}/lives/${script}" --data-dir "${WORK}/data"
                          --content "${WORK}/content"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (exit ${rc}):\n${out}\n${err}")
  endif()
endforeach()
