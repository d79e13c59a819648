# The game binary played by --script and checked through its --dump-state and screenshots
# (tests/game/sandreach_script_test.py): the quit prompt and a map frame, taps on interface
# objects, the camera rig moved by a drag and the wheel within its bounds, bad scripts failing
# with their line; the first village built from a new record, then upgraded once; map taps and the HUD; and real X
# mouse events under Xvfb (skipped without xvfb-run and xdotool).
find_package(Python3 COMPONENTS Interpreter)
# Writes the records the script runs start from (a player past the first steps).
add_executable(record_fixture ${PROJECT_SOURCE_DIR}/tests/tools/record_fixture.cpp)
target_include_directories(record_fixture PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(record_fixture PRIVATE sr_player)
if(TARGET sandreach AND Python3_Interpreter_FOUND)
  set(_script_tests "")
  foreach(pair QuitPrompt:quit-prompt InterfaceTaps:interface-taps Camera:camera BadScripts:bad-scripts
               XvfbMouse:xvfb-mouse FirstVillage:first-village
               FirstMinutes:first-minutes HudTaps:hud-taps)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 _name)
    list(GET pair 1 _case)
    add_test(NAME game.SandreachScript${_name}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/game/sandreach_script_test.py
              $<TARGET_FILE:sandreach> ${CMAKE_CURRENT_BINARY_DIR}/sandreach_script ${_case})
    list(APPEND _script_tests game.SandreachScript${_name})
  endforeach()
  set_tests_properties(${_script_tests} PROPERTIES
    LABELS "game"
    TIMEOUT 180
    SKIP_RETURN_CODE 77
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data;SANDREACH_RECORD_FIXTURE=$<TARGET_FILE:record_fixture>")
  # Real X events against a real-time window: alone, so a loaded machine cannot starve the glide.
  set_tests_properties(game.SandreachScriptXvfbMouse PROPERTIES RUN_SERIAL TRUE)
endif()
# The timed rewards through the binary against a local time server (tests/game/timed_rewards_script_test.py):
# the Nile ship collected, the ship without a server, the prayer starting auto-tap, the festival
# and a pigeon sent out.
if(TARGET sandreach AND Python3_Interpreter_FOUND)
  set(_reward_tests "")
  foreach(pair NileShip:nile-ship NoServer:no-server Prayer:prayer Festival:festival Pigeons:pigeons)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 _name)
    list(GET pair 1 _case)
    add_test(NAME game.TimedRewardsScript${_name}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/game/timed_rewards_script_test.py
              $<TARGET_FILE:sandreach> ${CMAKE_CURRENT_BINARY_DIR}/timed_rewards_script ${_case})
    list(APPEND _reward_tests game.TimedRewardsScript${_name})
  endforeach()
  set_tests_properties(${_reward_tests} PROPERTIES
    LABELS "game"
    TIMEOUT 300
    SKIP_RETURN_CODE 77
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data;SANDREACH_RECORD_FIXTURE=$<TARGET_FILE:record_fixture>")
endif()
