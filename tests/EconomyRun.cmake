# Plays tap scripts one after another in one data folder (a restart between each) against the shipped
# content with the economy test files laid over it; every run must pass. SCRIPT_DIR: the scripts' folder
# under DATA (economy by default); GAME: the game settings' JSON.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
file(COPY "${SRC}/content/" DESTINATION "${WORK}/content")
foreach(file economy/powerups.json economy/currencies.json flow/levels.json)
  get_filename_component(name "${file}" NAME)
  configure_file("${DATA}/${file}" "${WORK}/content/${name}" COPYONLY)
endforeach()
# A scripts' folder may bring its own levels and hint settings.
foreach(name levels.json hint.json)
  if(SCRIPT_DIR AND EXISTS "${DATA}/${SCRIPT_DIR}/${name}")
    configure_file("${DATA}/${SCRIPT_DIR}/${name}" "${WORK}/content/${name}" COPYONLY)
  endif()
endforeach()
if(GAME)
  file(WRITE "${WORK}/content/game.json" "${GAME}")
endif()
if(TIMER)
  file(WRITE "${WORK}/content/game.json" "{\"gameplayTimer\": {\"enabled\": true, \"newValue\": ${TIMER}}}")
endif()
# A finite list of one level.
if(ONE_LEVEL)
  configure_file("${DATA}/economy/one-level.json" "${WORK}/content/levels.json" COPYONLY)
  file(WRITE "${WORK}/content/game.json" "{\"infiniteLevels\": false}")
endif()
if(NOT SCRIPT_DIR)
  set(SCRIPT_DIR economy)
endif()
# These runs are about coins, power-ups and lives: the player is past the tutorials.
file(READ "${WORK}/content/game.json" game)
string(JSON game SET "${game}" showTutorial false)
file(WRITE "${WORK}/content/game.json" "${game}")
# SCRIPTS: names separated by commas.
string(REPLACE "," ";" scripts "${SCRIPTS}")
foreach(script IN LISTS scripts)
  execute_process(COMMAND "${EXE}" --headless --replay "${DATA}/${SCRIPT_DIR}/${script}" --data-dir "${WORK}/data"
                          --content "${WORK}/content"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (exit ${rc}):\n${out}\n${err}")
  endif()
endforeach()
