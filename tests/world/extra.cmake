# The later minutes of a game played through the real binary (tests/world/villagers_script_test.py):
# forty villagers at dusk on the streets, a night kept indoors, and a village's stage change with
# auto-tap counting down into the night, then a restart that finds it all as it was.
sandreach_script_tests(PREFIX world.SandreachScript SCRIPT world/villagers_script_test.py WORKDIR villagers_script
                       TIMEOUT 600 CASES VillagersDusk:villagers-dusk VillagersNight:villagers-night
                                         LaterMinutes:later-minutes
                       EXTRA_ENV "SANDREACH_BALANCE=$<TARGET_FILE:sandreach-balance>")

# The monuments, the pyramid, the building list and the toast played through the real binary
# (tests/world/buildings_script_test.py, which uses the helpers of tests/game).
sandreach_script_tests(PREFIX world.BuildingsScript SCRIPT world/buildings_script_test.py
                       WORKDIR buildings_script TIMEOUT 600 CASES PyramidTwo:pyramid-two ToastHold:toast-hold)
