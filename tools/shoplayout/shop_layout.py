#!/usr/bin/env python3
"""Writes data/UI/Shop.xml: the shop window's scrolling row of offer cards (one card per offer,
all alike), so the fifteen cards stay in step when the look changes.

usage: shop_layout.py OUTPUT.xml
"""
import sys

CARD_W, CARD_H, GAP = 212, 452, 16
VIEW_H = 520  # the scroll area's height (the window less its header and margins)
# offer, icon, name key, card colours (bottom, top), kind: store package / gem / advert
OFFERS = [
    ("gem_subscribe", "UI/Icons/premium", "Shop_premium_name", "#6B3FA8FF", "#B07FEAFF", "store"),
    ("gem_ads", "UI/Icons/gem", "Shop_adsgem_name", "#2C6FB0FF", "#6FB4EEFF", "ads"),
    ("gem_normal", "UI/Icons/gem", "Shop_gem1_name", "#1F7F86FF", "#5FD0D6FF", "store"),
    ("gem_small", "UI/Icons/gem_pouch", "Shop_gem2_name", "#1F7F86FF", "#5FD0D6FF", "store"),
    ("gem_medium", "UI/Icons/gem_pouch", "Shop_gem3_name", "#1F7F86FF", "#5FD0D6FF", "store"),
    ("gem_large", "UI/Icons/gem_chest", "Shop_gem4_name", "#1F7F86FF", "#5FD0D6FF", "store"),
    ("gem_special", "UI/Icons/gem_chest", "Shop_gem5_name", "#B8862BFF", "#F2D36BFF", "store"),
    ("goods_gold_small", "UI/Icons/gold", "Shop_gold_name", "#B85E1FFF", "#EE9E45FF", "gem"),
    ("goods_gold_medium", "UI/Icons/gold", "Shop_gold_name", "#B85E1FFF", "#EE9E45FF", "gem"),
    ("goods_gold_large", "UI/Icons/gold", "Shop_gold_name", "#B85E1FFF", "#EE9E45FF", "gem"),
    ("goods_solar", "UI/Icons/solar", "Shop_solar_name", "#C7831AFF", "#F7C84AFF", "gem"),
    ("goods_solar_special", "UI/Icons/solar", "Shop_solar_name", "#C7831AFF", "#F7C84AFF", "gem"),
    ("ticket_gem", "UI/Icons/ticket", "Adsticket", "#3B7A2AFF", "#86D95FFF", "gem"),
    ("ticket_01", "UI/Icons/ticket", "Adsticket", "#3B7A2AFF", "#86D95FFF", "store"),
    ("ticket_02", "UI/Icons/ticket", "Adsticket", "#3B7A2AFF", "#86D95FFF", "store"),
]
FIRST_BADGE = {"gem_small", "gem_medium", "gem_large", "gem_special"}
DESC = {"gem_subscribe": "Shop_premium_desc", "gem_ads": "Shop_adsgem_desc", "ticket_gem": "Shop_ticket_desc",
        "ticket_01": "Shop_ticket_desc", "ticket_02": "Shop_ticket_desc"}


def text(key=None, value=None, size=26, color="#FFFFFFFF", outline="3", outline_color="#4A2A0AFF", extra=""):
    k = ' key="%s"' % key if key else ""
    v = ' value="%s"' % value if value is not None else ""
    return '<text%s%s size="%d" minSize="12" color="%s" outline="%s" outlineColor="%s"%s/>' % (
        k, v, size, color, outline, outline_color, extra)


def card(i, offer, icon, name_key, c0, c1, kind):
    x = GAP + i * (CARD_W + GAP) + CARD_W // 2
    out = []
    w = out.append
    w('          <node name="%s" anchor="0,0.5" size="%d,%d" pos="%d,0">' % (offer, CARD_W, CARD_H, x))
    w('            <image color="#F7E6C0FF" top="#FFF6E0FF" radius="24" border="5" borderColor="#9C6A2CFF" '
      'shadow="10" shadowColor="#00000055" raycast="false"/>')
    w('            <node name="Band" anchor="0.5,1" pivot="0.5,1" size="%d,176" pos="0,-8">' % (CARD_W - 16))
    w('              <image color="%s" top="%s" radius="18" raycast="false"/>' % (c0, c1))
    w('            </node>')
    w('            <node name="Name" anchor="0.5,1" size="%d,40" pos="0,-30">' % (CARD_W - 20))
    w('              ' + text(key=name_key, size=24, extra=' wrap="false"'))
    w('            </node>')
    w('            <node name="Icon" anchor="0.5,1" size="112,112" pos="0,-112">')
    w('              <image sprite="%s" preserveAspect="true" raycast="false"/>' % icon)
    w('            </node>')
    w('            <node name="Amount" anchor="0.5,1" size="%d,48" pos="0,-214">' % (CARD_W - 16))
    w('              ' + text(value="x0", size=34, color="#FFF8E6FF", outline_color="#5E2A0BFF", extra=' wrap="false"'))
    w('            </node>')
    if offer == "gem_subscribe":
        w('            <node name="Now" anchor="0.5,1" size="%d,34" pos="0,-250">' % (CARD_W - 16))
        w('              ' + text(key="Shop_premium_now", size=20, color="#6B3FA8FF", outline="0", extra=' wrap="false"'))
        w('            </node>')
    desc = DESC.get(offer, "Shop_gold_desc" if offer.startswith("goods_gold") else
                    "Shop_solar_desc" if offer.startswith("goods_solar") else "Shop_gem_desc")
    top = -300 if offer == "gem_subscribe" else -290
    w('            <node name="Desc" anchor="0.5,1" size="%d,70" pos="0,%d">' % (CARD_W - 24, top))
    w('              ' + text(key=desc, size=19, color="#4E2C10FF", outline="0", extra=' lineSpacing="1.1"'))
    w('            </node>')
    w('            <node name="Button" anchor="0.5,0" size="184,70" pos="0,46">')
    w('              <image sprite="UI/Icons/button_active" slice="24,24,24,24"/>')
    w('              <button/>')
    w('              <animator/>')
    if kind == "gem":
        w('              <node name="GemIcon" anchor="0,0.5" size="40,40" pos="38,2">')
        w('                <image sprite="UI/Icons/gem" preserveAspect="true" raycast="false"/>')
        w('              </node>')
        w('              <node name="Price" stretch="62,6,14,6">')
        w('                ' + text(value="0", size=30, outline_color="#1E4F12FF", extra=' wrap="false"'))
        w('              </node>')
    elif kind == "store":
        w('              <node name="Price" stretch="12,6,12,6">')
        w('                ' + text(value="", size=28, outline_color="#1E4F12FF", extra=' wrap="false"'))
        w('              </node>')
    else:
        w('              <node name="adsPriceButtonImage" stretch="0,0,0,0">')
        w('                <node name="Icon" anchor="0,0.5" size="40,40" pos="34,2">')
        w('                  <image sprite="UI/Icons/advert" preserveAspect="true" raycast="false"/>')
        w('                </node>')
        w('                <node name="Text" stretch="58,6,12,6">')
        w('                  ' + text(key="Shop_free", size=28, outline_color="#1E4F12FF", extra=' wrap="false"'))
        w('                </node>')
        w('              </node>')
        w('              <node name="gem_free_timer" stretch="0,0,0,0" active="false">')
        w('                <image color="#7A6A55FF" top="#A8987FFF" radius="22" border="4" borderColor="#4A3A25FF"/>')
        w('                <button feedback="false"/>')
        w('                <node name="Text" stretch="10,6,10,6">')
        w('                  ' + text(value="00:00:00", size=28, outline_color="#3A2A15FF", extra=' wrap="false"'))
        w('                </node>')
        w('              </node>')
    w('            </node>')
    if offer in FIRST_BADGE:
        w('            <node name="%s_first_2x" anchor="1,1" size="96,96" pos="-6,-6">' % offer)
        w('              <image color="#C42D1CFF" top="#F2684AFF" radius="48" border="4" borderColor="#FFF0D0FF" '
          'shadow="6" shadowColor="#00000066" raycast="false"/>')
        w('              <node name="Text" stretch="8,8,8,8">')
        w('                ' + text(key="Shop_first_bonus", size=20, outline="2", outline_color="#6A1008FF"))
        w('              </node>')
        w('            </node>')
    if offer == "gem_ads":
        w('            <node name="adsTicketCount" anchor="1,1" size="92,44" pos="-8,-10" active="false">')
        w('              <image color="#3B7A2AFF" top="#86D95FFF" radius="22" border="3" borderColor="#FFF0D0FF" raycast="false"/>')
        w('              <node name="Icon" anchor="0,0.5" size="32,32" pos="22,0">')
        w('                <image sprite="UI/Icons/ticket" preserveAspect="true" raycast="false"/>')
        w('              </node>')
        w('              <node name="Text" stretch="38,4,6,4">')
        w('                ' + text(value="x0", size=22, outline="2", outline_color="#1E4F12FF", extra=' wrap="false"'))
        w('              </node>')
        w('            </node>')
    w('          </node>')
    return "\n".join(out)


def main():
    width = GAP + len(OFFERS) * (CARD_W + GAP)
    cards = "\n".join(card(i, *o) for i, o in enumerate(OFFERS))
    xml = """<?xml version="1.0" encoding="utf-8"?>
<!-- The shop window: one horizontally scrolling row of offers. Written by
     tools/shoplayout/shop_layout.py; change the script and run it again. -->
<layout>
  <node name="ShopCanvas">
    <canvas reference="1280,720" match="0.5" sortingOrder="70"/>
    <node name="ShopUI" stretch="0,0,0,0">
      <canvasGroup/>
      <node name="Dim" stretch="0,0,0,0">
        <image color="#1A0E0580"/>
      </node>
      <node name="Popup" size="1200,640" pos="0,-14">
        <image color="#EBCB8FFF" top="#FFF3D6FF" radius="38" border="7" borderColor="#9C6A2CFF" shadow="26" shadowColor="#00000073"/>
        <node name="Header" anchor="0.5,1" size="420,80" pos="0,-6">
          <image color="#B85E1FFF" top="#EE9E45FF" radius="28" border="5" borderColor="#6E3510FF" shadow="8" shadowColor="#00000055" raycast="false"/>
          <node name="Icon" anchor="0,0.5" size="60,60" pos="56,2">
            <image sprite="UI/Icons/shop" preserveAspect="true" raycast="false"/>
          </node>
          <node name="TitleText" stretch="90,6,24,6">
            <text key="Shop_title" size="38" minSize="20" color="#FFF8E6FF" outline="3" outlineColor="#5E2A0BFF" wrap="false"/>
          </node>
        </node>
        <node name="Scroll" stretch="22,24,22,96">
          <image color="#E2C48CFF" top="#F2DDB0FF" radius="22" border="2" borderColor="#C9A468FF"/>
          <scroll content="Content" horizontal="true" vertical="false"/>
          <node name="Content" anchor="0,1" pivot="0,1" size="%d,%d">
%s
          </node>
        </node>
        <node name="CloseButton" anchor="1,1" size="72,72" pos="-18,-18">
          <image color="#8E2A1CFF" top="#E0684AFF" radius="36" border="5" borderColor="#FFF0D0FF" shadow="6" shadowColor="#00000066"/>
          <button/>
          <animator/>
          <node name="Icon" stretch="13,13,13,13">
            <image sprite="UI/Icons/close" preserveAspect="true" raycast="false"/>
          </node>
        </node>
      </node>
    </node>
  </node>
</layout>
""" % (width, VIEW_H, cards)
    with open(sys.argv[1], "w") as f:
        f.write(xml)


if __name__ == "__main__":
    main()
