# The balance simulator (tools/balance_sim) end to end: two days from a new record, the report,
# the CSV files and the plots, the same game again for the same seed, and bad options
# (tests/tools/balance_sim_test.py).
add_test(NAME tools.BalanceSim
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/balance_sim_test.py
                 $<TARGET_FILE:sandreach-sim> ${CMAKE_CURRENT_BINARY_DIR}/balance_sim)
set_tests_properties(tools.BalanceSim PROPERTIES LABELS "tools" SKIP_RETURN_CODE 77 TIMEOUT 600)
