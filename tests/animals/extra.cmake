# The animals played through the game binary (tests/animals/animals_script_test.py): a free summon
# from the field guide with its result, the info panel and the new animal on the map; the odds.
find_package(Python3 COMPONENTS Interpreter)
if(TARGET sandreach AND TARGET record_fixture AND Python3_Interpreter_FOUND)
  set(_animal_script_tests "")
  foreach(pair FreeDraw:free-draw Odds:odds)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 _name)
    list(GET pair 1 _case)
    add_test(NAME animals.SandreachScript${_name}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/animals/animals_script_test.py
              $<TARGET_FILE:sandreach> ${CMAKE_CURRENT_BINARY_DIR}/animals_script ${_case})
    list(APPEND _animal_script_tests animals.SandreachScript${_name})
  endforeach()
  set_tests_properties(${_animal_script_tests} PROPERTIES
    LABELS "game"
    TIMEOUT 300
    SKIP_RETURN_CODE 77
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data;SANDREACH_RECORD_FIXTURE=$<TARGET_FILE:record_fixture>")
endif()
