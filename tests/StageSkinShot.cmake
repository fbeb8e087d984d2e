# A stage opened on its own in another board skin is drawn in that skin: the board in Night differs from
# the board in Wood in most of its pixels. EXE, DIFF (tallowick-shotdiff), STAGE, WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(skin Wood Night)
  execute_process(COMMAND "${EXE}" --headless --stage "${STAGE}" --skin "Skin ${skin}" --frames 30
                          --data-dir "${WORK}/data-${skin}"
                          --screenshot "${WORK}/${skin}.png"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the stage in ${skin} failed (exit ${rc}):\n${out}\n${err}")
  endif()
endforeach()
execute_process(COMMAND "${DIFF}" "${WORK}/Wood.png" "${WORK}/Night.png" --region 60,230,600,820 --min-differ 0.5
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Wood against Night: ${out}${err}")
endif()
