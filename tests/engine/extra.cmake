# The game binary itself, headless: it must start, reach the game scene, report its figures and
# exit cleanly; and draw a real frame into a PNG through SDL's offscreen driver.
if(TARGET sandreach)
  set(_eng_run_dir ${CMAKE_CURRENT_BINARY_DIR}/sandreach_run)
  add_test(NAME engine.SandreachHeadlessRun
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && \"$0\" --headless --seconds 2 --settings \"$1/settings.db\" > \"$1/run.log\" 2>&1; rc=$?; cat \"$1/run.log\"; [ $rc -eq 0 ] && grep -q 'startup ms:' \"$1/run.log\" && grep -q 'logic ms per frame:' \"$1/run.log\""
            $<TARGET_FILE:sandreach> ${_eng_run_dir}/headless)
  add_test(NAME engine.SandreachHeadlessScreenshot
    COMMAND sh -c "rm -rf \"$1\" && \"$0\" --headless --seconds 0.5 --screenshot \"$1/shot.png\" --settings \"$1/settings.db\" && head -c 8 \"$1/shot.png\" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a'"
            $<TARGET_FILE:sandreach> ${_eng_run_dir}/screenshot)
  # A settings file that is no database is put aside, and the log file beside it says so.
  add_test(NAME engine.SandreachUnreadableSettingsLogged
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && echo 'not a database' > \"$1/settings.db\" && \"$0\" --headless --seconds 0.5 --settings \"$1/settings.db\" > \"$1/run.log\" 2>&1; rc=$?; cat \"$1/sandreach.log\"; [ $rc -eq 0 ] && grep -q 'kept aside as' \"$1/sandreach.log\" && grep -q 'not a database' \"$1/settings.db.unreadable\""
            $<TARGET_FILE:sandreach> ${_eng_run_dir}/unreadable)
  set_tests_properties(engine.SandreachHeadlessRun engine.SandreachHeadlessScreenshot engine.SandreachUnreadableSettingsLogged PROPERTIES
    LABELS "engine"
    TIMEOUT 60
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data")
endif()
