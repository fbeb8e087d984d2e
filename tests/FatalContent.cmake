cmake_minimum_required(VERSION 3.25)
# A broken content file stops a headless run with exit code 1 and the file's message, and the last frame
# (the loading screen showing the message) is still written. Cases: FILE|KIND|TEXT|MESSAGE, KIND is "text"
# (the file holds TEXT; no unbalanced brackets, CMake lists) or "dir" (a folder where the file should be).
set(cases
  "levels.json|text|{\"levels\": |levels.json: parse error"
  "levels.json|text|\"levels\"|levels.json"
  "levels.json|text|{\"levels\": []}|levels is empty"
  "levels.json|dir||levels.json: .* is not a regular file"
  "game.json|text|42|game.json")
set(i 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 kind)
  list(GET parts 2 text)
  list(GET parts 3 match)
  set(dir "${WORK}/case${i}")
  file(REMOVE_RECURSE "${dir}")
  file(COPY "${SRC}/content/" DESTINATION "${dir}/content")
  file(REMOVE "${dir}/content/${file}")
  if(kind STREQUAL "dir")
    file(MAKE_DIRECTORY "${dir}/content/${file}")
  else()
    file(WRITE "${dir}/content/${file}" "${text}")
  endif()
  execute_process(COMMAND "${EXE}" --headless --content "${dir}/content" --data-dir "${dir}/data"
                          --frames 600 --screenshot "${dir}/shot.png"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT "${out}${err}" MATCHES "${match}")
    message(FATAL_ERROR "${file} as '${text}' (${kind}): expected exit 1 and '${match}', got ${rc}:\n${out}${err}")
  endif()
  if(NOT EXISTS "${dir}/shot.png")
    message(FATAL_ERROR "${file} as '${text}' (${kind}): no screenshot of the message")
  endif()
  math(EXPR i "${i} + 1")
endforeach()
