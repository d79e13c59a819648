# ---- nrbf: Mono peer for stored records, and the record-reader fuzz target ----
# The peer is .NET's own BinaryFormatter: our reader and writer are checked against it. Mono is
# a required test dependency (scripts/packages.txt), so a missing mcs/mono fails the configure.
find_program(SANDREACH_MCS mcs REQUIRED)
find_program(SANDREACH_MONO mono REQUIRED)
set(_nrbf_peer_src ${CMAKE_CURRENT_SOURCE_DIR}/player/peer/Record.cs ${CMAKE_CURRENT_SOURCE_DIR}/player/peer/Peer.cs)
set(_nrbf_peer_dir ${CMAKE_CURRENT_BINARY_DIR}/player/peer)
# Two builds of one source, both named Assembly-CSharp like the game's scripts: the current
# record and the older one without the last three fields.
add_custom_command(
  OUTPUT ${_nrbf_peer_dir}/current/Assembly-CSharp.exe ${_nrbf_peer_dir}/old/Assembly-CSharp.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_nrbf_peer_dir}/current ${_nrbf_peer_dir}/old
  COMMAND ${SANDREACH_MCS} -nologo -out:${_nrbf_peer_dir}/current/Assembly-CSharp.exe ${_nrbf_peer_src}
  COMMAND ${SANDREACH_MCS} -nologo -define:OLD_RECORD -out:${_nrbf_peer_dir}/old/Assembly-CSharp.exe ${_nrbf_peer_src}
  DEPENDS ${_nrbf_peer_src}
  COMMENT "Building the Mono record peer"
  VERBATIM)
add_custom_target(player_record_peer ALL
  DEPENDS ${_nrbf_peer_dir}/current/Assembly-CSharp.exe ${_nrbf_peer_dir}/old/Assembly-CSharp.exe)
if(TARGET test_player)
  add_dependencies(test_player player_record_peer)
  target_compile_definitions(test_player PRIVATE
    SANDREACH_MONO="${SANDREACH_MONO}"
    SANDREACH_RECORD_PEER="${_nrbf_peer_dir}/current/Assembly-CSharp.exe"
    SANDREACH_RECORD_PEER_OLD="${_nrbf_peer_dir}/old/Assembly-CSharp.exe")
endif()

# The seed dotnet_strings.bin is what .NET writes for a small class with shared strings; its
# writer is the peer Strings.cs, built on its own as assembly "S" (the stream names it).
set(_strings_peer_exe ${_nrbf_peer_dir}/strings/S.exe)
add_custom_command(
  OUTPUT ${_strings_peer_exe}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_nrbf_peer_dir}/strings
  COMMAND ${SANDREACH_MCS} -nologo -out:${_strings_peer_exe} ${CMAKE_CURRENT_SOURCE_DIR}/player/peer/Strings.cs
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/player/peer/Strings.cs
  COMMENT "Building the Mono strings peer"
  VERBATIM)
add_custom_target(player_strings_peer ALL DEPENDS ${_strings_peer_exe})
add_test(NAME player.DotnetStringsSeedIsWhatMonoWrites
  COMMAND sh -c "\"$0\" \"$1\" \"$2\" && cmp \"$2\" \"$3\""
          ${SANDREACH_MONO} ${_strings_peer_exe} ${_nrbf_peer_dir}/strings/dotnet_strings.bin
          ${CMAKE_CURRENT_SOURCE_DIR}/player/fuzz/corpus/dotnet_strings.bin)
set_tests_properties(player.DotnetStringsSeedIsWhatMonoWrites PROPERTIES LABELS "player" TIMEOUT 60)

# libFuzzer target, built with clang directly (the project itself builds with GCC).
find_program(SANDREACH_CLANGXX clang++-14 REQUIRED)
set(_nrbf_fuzz_src
  ${CMAKE_CURRENT_SOURCE_DIR}/player/fuzz/NrbfReader_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/player/NrbfReader.cpp
  ${PROJECT_SOURCE_DIR}/player/NrbfWriter.cpp
  ${PROJECT_SOURCE_DIR}/player/NrbfDocument.cpp
  ${PROJECT_SOURCE_DIR}/player/NrbfDotNet.cpp
  ${PROJECT_SOURCE_DIR}/player/Base64.cpp
  ${PROJECT_SOURCE_DIR}/core/DateTime.cpp
  ${PROJECT_SOURCE_DIR}/core/Decimal.cpp)
set(_nrbf_fuzz_bin ${CMAKE_CURRENT_BINARY_DIR}/player/nrbf_reader_fuzz)
add_custom_command(
  OUTPUT ${_nrbf_fuzz_bin}
  COMMAND ${SANDREACH_CLANGXX} -std=c++20 -O1 -g -fno-omit-frame-pointer
          -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
          -I${PROJECT_SOURCE_DIR} ${_nrbf_fuzz_src} -o ${_nrbf_fuzz_bin}
  DEPENDS ${_nrbf_fuzz_src}
          ${PROJECT_SOURCE_DIR}/player/NrbfDocument.h ${PROJECT_SOURCE_DIR}/player/NrbfFormat.h
          ${PROJECT_SOURCE_DIR}/player/NrbfDotNet.h ${PROJECT_SOURCE_DIR}/player/Base64.h
          ${PROJECT_SOURCE_DIR}/core/DateTime.h ${PROJECT_SOURCE_DIR}/core/Decimal.h
  COMMENT "Building the NRBF reader fuzz target"
  VERBATIM)
add_custom_target(nrbf_reader_fuzz ALL DEPENDS ${_nrbf_fuzz_bin})
# A short run on a fresh copy of the seed corpus (the run adds files to its corpus dir) keeps the
# default test command quick. A long run: cmake -DSANDREACH_FUZZ_SECONDS=600 build && ctest -L fuzz.
set(SANDREACH_FUZZ_SECONDS 20 CACHE STRING "Seconds of the fuzz run in the default test command")
add_test(NAME player.nrbf_reader_fuzz
  COMMAND ${CMAKE_COMMAND}
    -DFUZZER=${_nrbf_fuzz_bin}
    -DCORPUS=${CMAKE_CURRENT_SOURCE_DIR}/player/fuzz/corpus
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/player/fuzz-run
    -DSECONDS=${SANDREACH_FUZZ_SECONDS}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/player/fuzz/RunFuzz.cmake)
math(EXPR _fuzz_timeout "${SANDREACH_FUZZ_SECONDS} + 120")
set_tests_properties(player.nrbf_reader_fuzz PROPERTIES LABELS "fuzz;player" TIMEOUT ${_fuzz_timeout})
# ---- end nrbf ----

# ---- save: the helper the kill test stops with SIGKILL in the middle of saving ----
add_executable(player_save_loop ${CMAKE_CURRENT_SOURCE_DIR}/player/save_loop/main.cc)
target_link_libraries(player_save_loop PRIVATE sr_player)
if(TARGET test_player)
  add_dependencies(test_player player_save_loop)
  target_compile_definitions(test_player PRIVATE SANDREACH_SAVE_LOOP="$<TARGET_FILE:player_save_loop>")
endif()
# ---- end save ----

# ---- save: the save tool, run by the tests as players and support staff run it ----
if(TARGET test_player AND TARGET sandreach-save)
  add_dependencies(test_player sandreach-save)
  target_compile_definitions(test_player PRIVATE SANDREACH_SAVE_TOOL="$<TARGET_FILE:sandreach-save>")
endif()
# ---- end save ----

# ---- save: fuzz target of the lean record reader, built only on request ----
if(SANDREACH_CLANGXX)
  set(_save_fuzz_src)
  foreach(f player/PlayerStatReader player/PlayerStatCodec player/PlayerStatWriter player/PlayerStatJson
            player/NrbfReader player/NrbfWriter player/NrbfDocument player/NrbfDotNet player/Base64
            player/HomingPigeon player/PlayerStat player/UserData
            core/DateTime core/Decimal core/Ulimf core/Constants_ engine/Log engine/Settings engine/Device)
    list(APPEND _save_fuzz_src ${PROJECT_SOURCE_DIR}/${f}.cpp)
  endforeach()
  set(_save_fuzz_bin ${CMAKE_CURRENT_BINARY_DIR}/player/player_record_fuzz)
  add_custom_command(
    OUTPUT ${_save_fuzz_bin}
    COMMAND ${SANDREACH_CLANGXX} -std=c++20 -O1 -g -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/player/fuzz_record/PlayerStatReader_fuzz.cc
            ${_save_fuzz_src} -o ${_save_fuzz_bin} -lsqlite3 -lspdlog -lfmt -lpthread
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/player/fuzz_record/PlayerStatReader_fuzz.cc ${_save_fuzz_src}
    COMMENT "Building the record reader fuzz target"
    VERBATIM)
  add_custom_target(player_record_fuzz DEPENDS ${_save_fuzz_bin})
endif()
# ---- end save ----

# ---- timed rewards: the offline reward and the attendance board, scene-level classes of player/
# (built into the game module), so their tests link sr_game; the sources are .cc to stay out of
# test_player's glob.
file(GLOB _player_scene_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/player/scene/*.cc)
if(_player_scene_tests AND TARGET sr_game)
  add_executable(test_player_scene ${_player_scene_tests} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(test_player_scene PRIVATE sr_game GTest::gtest GTest::gmock)
  target_include_directories(test_player_scene PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(test_player_scene PRIVATE SANDREACH_TEST_RESET=2
    SANDREACH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SANDREACH_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  gtest_discover_tests(test_player_scene
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "player"
    DISCOVERY_TIMEOUT 60)
endif()
# ---- end timed rewards ----

# ---- timed rewards: the attendance gift and the offline reward played through the real binary
# against a time server on 127.0.0.1 (tests/player/timed_rewards_script_test.py).
sandreach_script_tests(PREFIX player.TimedRewardsScript SCRIPT player/timed_rewards_script_test.py
                       WORKDIR timed_rewards_script TIMEOUT 400
                       CASES AttendanceAndOffline:attendance-and-offline OfflineWithoutServer:offline-without-server)
# ---- end timed rewards ----
