# The decimal type is checked against Mono's System.Decimal: the peer program is compiled with
# mcs into the build tree, and the test runs it with mono. Without Mono the test fails (the setup
# script installs it).
find_program(SANDREACH_MCS mcs)
find_program(SANDREACH_MONO mono)
if(TARGET test_core)
  set(_decimal_peer_src ${CMAKE_CURRENT_SOURCE_DIR}/core/peer/DecimalPeer.cs)
  set(_decimal_peer_exe ${CMAKE_CURRENT_BINARY_DIR}/DecimalPeer.exe)
  if(SANDREACH_MCS)
    add_custom_command(OUTPUT ${_decimal_peer_exe}
      COMMAND ${SANDREACH_MCS} -nologo -optimize+ -out:${_decimal_peer_exe} ${_decimal_peer_src}
      DEPENDS ${_decimal_peer_src}
      COMMENT "Compiling the decimal peer program")
    add_custom_target(decimal_peer DEPENDS ${_decimal_peer_exe})
    add_dependencies(test_core decimal_peer)
  endif()
  target_compile_definitions(test_core PRIVATE
    SANDREACH_MONO="${SANDREACH_MONO}"
    SANDREACH_DECIMAL_PEER="${_decimal_peer_exe}")
endif()
