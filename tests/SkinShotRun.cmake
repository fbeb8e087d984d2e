# Buys a skin through the store and checks the board's pictures: the board in the bought skin differs from
# the board before in most of its pixels, and after a restart it comes up as it was left, pixel for pixel.
# DIFF: tallowick-shotdiff; the rest as StoreRun.cmake.
set(COINS 600)
set(SCRIPT_DIR skins)
set(SCRIPTS "buy-skin.tap,skin-restart.tap")
include("${CMAKE_CURRENT_LIST_DIR}/StoreRun.cmake")
# The board's inside at the default 720 x 1280.
set(board 60,230,600,820)
foreach(check "board-before.png;board-after.png;--min-differ;0.5"
              "board-after.png;board-restart.png;--max-differ;0.001"
              "board-before.png;board-restart.png;--min-differ;0.5")
  list(GET check 0 a)
  list(GET check 1 b)
  list(GET check 2 bound)
  list(GET check 3 share)
  execute_process(COMMAND "${DIFF}" "${WORK}/${a}" "${WORK}/${b}" --region ${board} ${bound} ${share}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${a} against ${b}: ${out}${err}")
  endif()
endforeach()
