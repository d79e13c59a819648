# The game binary played by --script and checked through its --dump-state and screenshots
# (tests/game/sandreach_script_test.py): the quit prompt and a map frame, taps on interface
# objects, the camera rig moved by a drag and the wheel within its bounds, bad scripts failing
# with their line; the first village built from a new record, then upgraded once; map taps and the HUD; and real X
# mouse events under Xvfb (skipped without xvfb-run and xdotool).
# Writes the records the script runs start from (a player past the first steps).
add_executable(record_fixture ${PROJECT_SOURCE_DIR}/tests/tools/record_fixture.cpp)
target_include_directories(record_fixture PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(record_fixture PRIVATE sr_player)
sandreach_script_tests(PREFIX game.SandreachScript SCRIPT game/sandreach_script_test.py WORKDIR sandreach_script
                       TIMEOUT 180
                       CASES QuitPrompt:quit-prompt InterfaceTaps:interface-taps Camera:camera BadScripts:bad-scripts
                             XvfbMouse:xvfb-mouse FirstVillage:first-village FirstMinutes:first-minutes
                             HudTaps:hud-taps)
# Real X events against a real-time window: alone, so a loaded machine cannot starve the glide.
if(TEST game.SandreachScriptXvfbMouse)
  set_tests_properties(game.SandreachScriptXvfbMouse PROPERTIES RUN_SERIAL TRUE)
endif()
# The timed rewards through the binary against a local time server (tests/game/timed_rewards_script_test.py):
# the Nile ship collected, the ship without a server, the prayer starting auto-tap, the festival
# and a pigeon sent out.
sandreach_script_tests(PREFIX game.TimedRewardsScript SCRIPT game/timed_rewards_script_test.py
                       WORKDIR timed_rewards_script TIMEOUT 300
                       CASES NileShip:nile-ship NoServer:no-server Prayer:prayer Festival:festival Pigeons:pigeons)
# The start through the binary in a window (tests/game/startup_script_test.py): a late-game record
# logs its start-up figure, shows the late map and makes only the stages it shows.
sandreach_script_tests(PREFIX game.StartupScript SCRIPT game/startup_script_test.py WORKDIR startup_script
                       TIMEOUT 180 CASES LateStart:late-start)
