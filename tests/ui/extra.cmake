# The settings window played through the real binary (tests/ui/settings_script_test.py): the save
# copied as text and pasted back, and cloud save, load and a corrupt copy in a --cloud folder.
find_package(Python3 COMPONENTS Interpreter)
if(TARGET sandreach AND Python3_Interpreter_FOUND)
  set(_settings_tests "")
  foreach(pair SaveText:save-text Cloud:cloud Notation:notation)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 _name)
    list(GET pair 1 _case)
    add_test(NAME ui.SettingsScript${_name}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_script_test.py
              $<TARGET_FILE:sandreach> ${CMAKE_CURRENT_BINARY_DIR}/settings_script ${_case})
    list(APPEND _settings_tests ui.SettingsScript${_name})
  endforeach()
  set_tests_properties(${_settings_tests} PROPERTIES
    LABELS "game"
    TIMEOUT 900
    SKIP_RETURN_CODE 77
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data;SANDREACH_RECORD_FIXTURE=$<TARGET_FILE:record_fixture>")
endif()

# The photo mode played through the game binary (tests/ui/capture_script_test.py): the HUD's
# camera button, a filter, the shutter and the share into the pictures folder.
if(TARGET sandreach AND Python3_Interpreter_FOUND)
  add_test(NAME ui.SandreachScriptCapture
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/ui/capture_script_test.py
            $<TARGET_FILE:sandreach> ${CMAKE_CURRENT_BINARY_DIR}/sandreach_script)
  set_tests_properties(ui.SandreachScriptCapture PROPERTIES
    LABELS "game"
    TIMEOUT 180
    SKIP_RETURN_CODE 77
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data;SANDREACH_RECORD_FIXTURE=$<TARGET_FILE:record_fixture>")
endif()
