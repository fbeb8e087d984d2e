# Plays tap scripts one after another in one data folder (a restart between each) against the shipped
# content, the player past the tutorials and holding COINS coins (default 100). SCRIPTS: names under
# DATA/SCRIPT_DIR, comma-separated; a name followed by "!" must fail its replay on a press that cannot be made
# (exit 3, "not interactable"), the others pass. ARGS: more options for every run, comma-separated.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
file(COPY "${SRC}/content/" DESTINATION "${WORK}/content")
if(NOT COINS)
  set(COINS 100)
endif()
file(WRITE "${WORK}/content/currencies.json"
     "{\"currencies\": [{\"currencyType\": \"Coins\", \"defaultAmount\": ${COINS}}]}")
file(READ "${WORK}/content/game.json" game)
string(JSON game SET "${game}" showTutorial false)
file(WRITE "${WORK}/content/game.json" "${game}")
string(REPLACE "," ";" args "${ARGS}")
string(REPLACE "," ";" scripts "${SCRIPTS}")
foreach(script IN LISTS scripts)
  set(refused FALSE)
  if(script MATCHES "!$")
    set(refused TRUE)
    string(REGEX REPLACE "!$" "" script "${script}")
  endif()
  execute_process(COMMAND "${EXE}" --headless --replay "${DATA}/${SCRIPT_DIR}/${script}" --data-dir "${WORK}/data"
                          --content "${WORK}/content" --screenshot "${WORK}/last.png" ${args}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(refused)
    if(NOT rc EQUAL 3 OR NOT out MATCHES "replay failed: press [^ ]+ at [0-9.]+ s: not interactable")
      message(FATAL_ERROR "${script} should have found its press refused (exit ${rc}):\n${out}\n${err}")
    endif()
  elseif(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (exit ${rc}):\n${out}\n${err}")
  endif()
endforeach()
