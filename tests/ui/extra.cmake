# The photo mode played through the game binary (tests/ui/capture_script_test.py): the HUD's
# camera button, a filter, the shutter and the share into the pictures folder.
find_package(Python3 COMPONENTS Interpreter)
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
