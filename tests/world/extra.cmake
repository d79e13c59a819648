# The monuments, the pyramid, the building list and the toast played through the real binary
# (tests/world/buildings_script_test.py, which uses the helpers of tests/game).
if(TARGET sandreach AND Python3_Interpreter_FOUND)
  set(_world_script_tests "")
  foreach(pair PyramidTwo:pyramid-two ToastHold:toast-hold)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 _name)
    list(GET pair 1 _case)
    add_test(NAME world.BuildingsScript${_name}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/world/buildings_script_test.py
              $<TARGET_FILE:sandreach> ${CMAKE_CURRENT_BINARY_DIR}/buildings_script ${_case})
    list(APPEND _world_script_tests world.BuildingsScript${_name})
  endforeach()
  set_tests_properties(${_world_script_tests} PROPERTIES
    LABELS "game"
    TIMEOUT 600
    SKIP_RETURN_CODE 77
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data;SANDREACH_RECORD_FIXTURE=$<TARGET_FILE:record_fixture>")
endif()
