# The game binary itself, headless: it must start, reach the game scene, report its figures and
# exit cleanly; and draw a real frame into a PNG through SDL's offscreen driver. Every run passes
# --fail-on-error-log, so an exception caught inside a component (logged as an error line while
# the game goes on) fails the test; frame_check looks at the pixels of each PNG.
if(TARGET sandreach)
  set(_eng_run_dir ${CMAKE_CURRENT_BINARY_DIR}/sandreach_run)
  add_test(NAME engine.SandreachHeadlessRun
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && \"$0\" --headless --fail-on-error-log --seconds 2 --settings \"$1/settings.db\" > \"$1/run.log\" 2>&1; rc=$?; cat \"$1/run.log\"; [ $rc -eq 0 ] && grep -q 'startup ms:' \"$1/run.log\" && grep -q 'logic ms per frame:' \"$1/run.log\""
            $<TARGET_FILE:sandreach> ${_eng_run_dir}/headless)
  # Half a second in: the title card.
  add_test(NAME engine.SandreachHeadlessScreenshot
    COMMAND sh -c "rm -rf \"$1\" && \"$0\" --headless --fail-on-error-log --seconds 0.5 --screenshot \"$1/shot.png\" --settings \"$1/settings.db\" && \"$2\" \"$1/shot.png\" --size 1280x720 --min-colours 200"
            $<TARGET_FILE:sandreach> ${_eng_run_dir}/screenshot $<TARGET_FILE:frame_check>)
  # Four seconds in: the title view has glided down to the map (of a player past the tutorial,
  # whose guide would otherwise stand over it).
  add_test(NAME engine.SandreachHeadlessMapScreenshot
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && \"$3\" \"$1/settings.db\" --tutorial-clear && \"$0\" --headless --fail-on-error-log --seconds 4 --screenshot \"$1/map.png\" --settings \"$1/settings.db\" && \"$2\" \"$1/map.png\" --size 1280x720 --min-colours 500 --map"
            $<TARGET_FILE:sandreach> ${_eng_run_dir}/map $<TARGET_FILE:frame_check> $<TARGET_FILE:record_fixture>)
  # The error check itself can fail: with no data to load the game logs errors and goes on, and
  # the run must end with status 3.
  add_test(NAME engine.SandreachErrorLineFailsTheRun
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1/nodata\" && \"$0\" --headless --fail-on-error-log --seconds 0.5 --data \"$1/nodata\" --settings \"$1/settings.db\" > \"$1/run.log\" 2>&1; rc=$?; cat \"$1/run.log\"; [ $rc -eq 3 ] && grep -q 'error line(s) in the log' \"$1/run.log\""
            $<TARGET_FILE:sandreach> ${_eng_run_dir}/errors)
  # A Korean player's first launch: the title waits behind the terms window (its parchment covers
  # the middle of the frame where the title card shows pyramids).
  add_test(NAME engine.SandreachKoreanLaunchShowsTheTerms
    COMMAND sh -c "rm -rf \"$1\" && \"$0\" --headless --fail-on-error-log --seconds 1.5 --screenshot \"$1/terms.png\" --settings \"$1/settings.db\" > \"$1.log\" 2>&1; rc=$?; cat \"$1.log\"; [ $rc -eq 0 ] && grep -q 'terms window open' \"$1.log\" && \"$2\" \"$1/terms.png\" --min-colours 200 --hue sand 0.2,0.3,0.8,0.7 0.5"
            $<TARGET_FILE:sandreach> ${_eng_run_dir}/korean $<TARGET_FILE:frame_check>)
  # A settings file that is no database is put aside, and the log file beside it says so.
  add_test(NAME engine.SandreachUnreadableSettingsLogged
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && echo 'not a database' > \"$1/settings.db\" && \"$0\" --headless --seconds 0.5 --settings \"$1/settings.db\" > \"$1/run.log\" 2>&1; rc=$?; cat \"$1/sandreach.log\"; [ $rc -eq 0 ] && grep -q 'kept aside as' \"$1/sandreach.log\" && grep -q 'not a database' \"$1/settings.db.unreadable\""
            $<TARGET_FILE:sandreach> ${_eng_run_dir}/unreadable)
  set_tests_properties(engine.SandreachHeadlessRun engine.SandreachHeadlessScreenshot
                       engine.SandreachHeadlessMapScreenshot engine.SandreachErrorLineFailsTheRun
                       engine.SandreachUnreadableSettingsLogged PROPERTIES
    LABELS "engine"
    TIMEOUT 60
    # A pinned language: the device language decides whether the terms window stands in the way.
    ENVIRONMENT "LC_ALL=en_US.UTF-8;SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data")
  set_tests_properties(engine.SandreachKoreanLaunchShowsTheTerms PROPERTIES
    LABELS "engine"
    TIMEOUT 60
    ENVIRONMENT "LC_ALL=ko_KR.UTF-8;SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data")
  # A windowed run (SDL's offscreen driver standing in for the display) left alone: past the title
  # it goes still, draws only some of its frames, and reports at quit its frames, its CPU share
  # over the still periods and its peak memory (the figures bench/idle/idle_figures.sh reads).
  add_test(NAME engine.SandreachWindowedRunGoesStill
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && \"$2\" \"$1/settings.db\" --tutorial-clear && \"$0\" --fail-on-error-log --seconds 10 --settings \"$1/settings.db\" > \"$1/run.log\" 2>&1; rc=$?; l=\"$1/sandreach.log\"; cat \"$l\"; [ $rc -eq 0 ] && grep -q 'edges smoothed' \"$l\" && grep -q 'still CPU: .* % of one core over' \"$l\" && grep -q 'peak resident memory: .* MiB' \"$l\" && grep -o 'frames drawn: [0-9]* of [0-9]*' \"$l\" | awk '{ exit !($3 * 2 < $5) }'"
            $<TARGET_FILE:sandreach> ${_eng_run_dir}/windowed $<TARGET_FILE:record_fixture>)
  set_tests_properties(engine.SandreachWindowedRunGoesStill PROPERTIES
    LABELS "engine"
    TIMEOUT 90
    ENVIRONMENT "LC_ALL=en_US.UTF-8;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data")
  # frame_check itself: a black frame, a one-colour frame and the title card taken for the map are
  # refused; the reference shots of the title and the map pass.
  add_test(NAME engine.FrameCheckRefusesFlatFrames
    COMMAND sh -c "\"$0\" \"$1/black.png\" && exit 1; \"$0\" \"$1/flat.png\" && exit 1; \"$0\" \"$2/title.png\" --map && exit 1; \"$0\" \"$2/game_map.png\" --map && \"$0\" \"$2/title.png\""
            $<TARGET_FILE:frame_check> ${CMAKE_CURRENT_SOURCE_DIR}/engine/frames ${PROJECT_SOURCE_DIR}/docs/screenshots)
  set_tests_properties(engine.FrameCheckRefusesFlatFrames PROPERTIES LABELS "engine" TIMEOUT 30)
endif()
