# The shop played in the game binary (tests/shop/shop_script_test.py): a gold pack bought with
# gems and the free gems taken through the house advert (and the same run drawn, with pictures
# of the shop and the advert); every advert
# failing with --ads none; the desktop store refusing, and a sandbox test purchase granted once.
sandreach_script_tests(PREFIX shop.ShopScript SCRIPT shop/shop_script_test.py WORKDIR shop_script TIMEOUT 600
                       CASES GoldAndAdvert:gold-and-advert Screenshots:shots NoAds:no-ads Store:store)
