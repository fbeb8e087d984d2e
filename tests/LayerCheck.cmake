# Fails when a file under src/ includes a header of a higher layer. Layers from the bottom up; names joined
# by | share a layer and may include each other. A path belongs to the layer of its longest matching
# prefix, so skins/art/ sits below the board while the rest of skins/ sits above it.
# Usage: cmake -DSRC=<repo>/src -P LayerCheck.cmake
set(TW_LAYERS
    "platform/"
    "framework/"
    "economy/|ads/"
    "skins/art/"
    "leveldata/"
    "board/"
    "boardsim/"
    "skins/"
    "game/"
    "ui/|powerups/"
    "tutorials/"
    "hint/"
    "startup/"
    "main.cpp")

function(tw_layer_of path out)
  set(best -1)
  set(bestLength 0)
  set(rank 0)
  foreach(layer IN LISTS TW_LAYERS)
    string(REPLACE "|" ";" prefixes "${layer}")
    foreach(prefix IN LISTS prefixes)
      string(LENGTH "${prefix}" length)
      string(SUBSTRING "${path}" 0 ${length} head)
      if(head STREQUAL prefix AND length GREATER bestLength)
        set(best ${rank})
        set(bestLength ${length})
      endif()
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# Sets `out` to one line per problem found under `root`.
function(tw_check_layers root out)
  set(problems "")
  file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.hpp" "${root}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    tw_layer_of("${file}" own)
    if(own LESS 0)
      list(APPEND problems "src/${file}: its folder has no layer (add it to TW_LAYERS in tests/LayerCheck.cmake)")
      continue()
    endif()
    list(GET TW_LAYERS ${own} ownName)
    file(STRINGS "${root}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
      string(REGEX MATCH "^[^/]+/" folder "${included}")
      # Only headers of our own source folders are ruled; others (tests' fixtures, libraries) are not.
      if(NOT folder OR NOT IS_DIRECTORY "${root}/${folder}")
        continue()
      endif()
      tw_layer_of("${included}" theirs)
      if(theirs LESS 0)
        list(APPEND problems "src/${file}: includes ${included}, whose folder has no layer")
      elseif(theirs GREATER own)
        list(GET TW_LAYERS ${theirs} theirName)
        list(APPEND problems "src/${file} (layer ${ownName}) includes ${included} of the higher layer ${theirName}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

if(NOT SRC OR NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "layer check: SRC must name the source folder (got '${SRC}')")
endif()

# The check on a small tree with known faults first, so that a check that sees nothing cannot pass.
set(probe "${CMAKE_CURRENT_BINARY_DIR}/layer-check-probe")
file(REMOVE_RECURSE "${probe}")
file(WRITE "${probe}/board/Piece.h" "#include \"game/Flow.h\"\n#include \"platform/Base.h\"\n#include \"skins/art/Shape.h\"\n")
file(WRITE "${probe}/skins/Skin.h" "#include \"board/Piece.h\"\n")
file(WRITE "${probe}/skins/art/Shape.h" "#include \"skins/Skin.h\"\n")
file(WRITE "${probe}/game/Flow.h" "#include \"board/Piece.h\"\n#include <vector>\n#include \"Local.h\"\n")
file(WRITE "${probe}/platform/Base.h" "\n")
file(WRITE "${probe}/ui/Page.h" "#include \"powerups/Panel.h\"\n")
file(WRITE "${probe}/powerups/Panel.h" "#include \"ui/Page.h\"\n")
file(WRITE "${probe}/newfolder/Thing.h" "\n")
tw_check_layers("${probe}" found)
file(REMOVE_RECURSE "${probe}")
set(expected
    "src/board/Piece.h (layer board/) includes game/Flow.h of the higher layer game/"
    "src/newfolder/Thing.h: its folder has no layer (add it to TW_LAYERS in tests/LayerCheck.cmake)"
    "src/skins/art/Shape.h (layer skins/art/) includes skins/Skin.h of the higher layer skins/")
if(NOT found STREQUAL expected)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "layer check: the check itself is broken; on its probe tree it found:\n  ${found}")
endif()

tw_check_layers("${SRC}" found)
list(LENGTH found count)
if(count GREATER 0)
  string(REPLACE ";" "\n  " lines "${found}")
  message(FATAL_ERROR "layer check: ${count} problem(s) with the layer order:\n  ${lines}")
endif()
list(LENGTH TW_LAYERS layers)
message(STATUS "layer check: every include under ${SRC} points down or across (${layers} layers)")
