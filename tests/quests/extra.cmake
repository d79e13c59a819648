# The tutorial played through the real binary from a new record to its end, every tap the
# pointer asks for, then checked in the dump and across a second launch
# (tests/quests/tutorial_script_test.py). Its "screenshots" case (the pictures in docs/screenshots)
# is run by hand: every frame is drawn there.
sandreach_script_tests(PREFIX quests.TutorialScript SCRIPT quests/tutorial_script_test.py
                       WORKDIR tutorial_script CASES :tutorial LABELS quests TIMEOUT 400)
