# The shop played in the game binary (tests/shop/shop_script_test.py): a gold pack bought with
# gems and the free gems taken through the house advert (and the same run drawn, with pictures
# of the shop and the advert); every advert
# failing with --ads none; the desktop store refusing, and a sandbox test purchase granted once.
find_package(Python3 COMPONENTS Interpreter)
if(TARGET sandreach AND TARGET record_fixture AND Python3_Interpreter_FOUND)
  set(_shop_tests "")
  foreach(pair GoldAndAdvert:gold-and-advert Screenshots:shots NoAds:no-ads Store:store)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 _name)
    list(GET pair 1 _case)
    add_test(NAME shop.ShopScript${_name}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/shop/shop_script_test.py
              $<TARGET_FILE:sandreach> ${CMAKE_CURRENT_BINARY_DIR}/shop_script ${_case})
    list(APPEND _shop_tests shop.ShopScript${_name})
  endforeach()
  set_tests_properties(${_shop_tests} PROPERTIES
    LABELS "game"
    TIMEOUT 600
    SKIP_RETURN_CODE 77
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;SANDREACH_DATA=${PROJECT_SOURCE_DIR}/data;SANDREACH_RECORD_FIXTURE=$<TARGET_FILE:record_fixture>")
  # Every frame of the drawn run goes through the offscreen renderer: give it time on a busy machine.
  set_tests_properties(shop.ShopScriptScreenshots PROPERTIES TIMEOUT 1200)
endif()
