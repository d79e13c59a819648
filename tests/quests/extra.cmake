# The tutorial played through the real binary from a new record to its end, every tap the
# pointer asks for, then checked in the dump and across a second launch
# (tests/quests/tutorial_script_test.py). Its "screenshots" case (the pictures in docs/screenshots)
# is run by hand: every frame is drawn there.
find_package(Python3 COMPONENTS Interpreter)
if(TARGET sandreach AND Python3_Interpreter_FOUND)
  add_test(NAME quests.TutorialScript
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/quests/tutorial_script_test.py
            $<TARGET_FILE:sandreach> ${CMAKE_CURRENT_BINARY_DIR}/tutorial_script tutorial)
  set_tests_properties(quests.TutorialScript PROPERTIES
    LABELS "game;quests"
    TIMEOUT 400
    SKIP_RETURN_CODE 77
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data;SANDREACH_RECORD_FIXTURE=$<TARGET_FILE:record_fixture>")
endif()
