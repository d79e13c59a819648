# The settings window played through the real binary (tests/ui/settings_script_test.py): the save
# copied as text and pasted back, and cloud save, load and a corrupt copy in a --cloud folder.
sandreach_script_tests(PREFIX ui.SettingsScript SCRIPT ui/settings_script_test.py WORKDIR settings_script
                       TIMEOUT 900 CASES SaveText:save-text Cloud:cloud Notation:notation)

# The photo mode played through the game binary (tests/ui/capture_script_test.py): the HUD's
# camera button, a filter, the shutter and the share into the pictures folder.
sandreach_script_tests(PREFIX ui.SandreachScriptCapture SCRIPT ui/capture_script_test.py
                       WORKDIR sandreach_script TIMEOUT 180)
