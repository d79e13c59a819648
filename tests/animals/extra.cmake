# The animals played through the game binary (tests/animals/animals_script_test.py): a free summon
# from the field guide with its result, the info panel and the new animal on the map; the odds.
sandreach_script_tests(PREFIX animals.SandreachScript SCRIPT animals/animals_script_test.py
                       WORKDIR animals_script CASES FreeDraw:free-draw Odds:odds)
# All eight animals on the map with their reward icons, one collected with a tap
# (tests/animals/animal_paths_script_test.py).
sandreach_script_tests(PREFIX animals.PathsScript SCRIPT animals/animal_paths_script_test.py
                       WORKDIR animal_paths_script CASES OnTheMap:on-the-map)
