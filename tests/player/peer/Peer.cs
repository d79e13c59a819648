// Test peer: writes, reads and re-writes player records with .NET's own BinaryFormatter.
//   write <shape>   Base64 of a record (new, late, old3pigeons, noDailyCapture, noPigeonArray,
//                   oldVersion, nullPigeons, nullMapValues)
//   dump            Base64 on stdin -> JSON of every field
//   roundtrip       Base64 on stdin -> object -> Base64
// JSON: compact, fields in declaration order; Ulimf {"intList":[...],"remainder":"<text>"};
// DateTime {"ticks":N,"kind":K} with K the two kind bits (0 unspecified, 1 utc, 2 local,
// 3 local in the repeated hour); null for an absent DateTime?; enums as integers; lists and
// arrays as arrays; dictionaries as arrays of [key,value]; decimals as their invariant text;
// floats as the shortest text that reads back as the same float (-0 kept), NaN and
// infinities as the strings "NaN", "Infinity", "-Infinity".
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Peer {
  // A fixed local "now" keeps every written record repeatable.
  static readonly DateTime Now = new DateTime(2026, 3, 14, 15, 9, 26, 535, DateTimeKind.Local);

  static int Main(string[] args) {
    try {
      if (args.Length == 2 && args[0] == "write") {
        var p = Shape(args[1]);
        if (p == null) { Console.Error.WriteLine("unknown shape " + args[1]); return 2; }
        Console.Write(Convert.ToBase64String(Serialize(p)));
        return 0;
      }
      if (args.Length == 1 && args[0] == "dump") {
        var obj = Deserialize(Convert.FromBase64String(Console.In.ReadToEnd().Trim()));
        var sb = new StringBuilder();
        Json(sb, obj);
        Console.Write(sb.ToString());
        return 0;
      }
      if (args.Length == 1 && args[0] == "roundtrip") {
        var obj = Deserialize(Convert.FromBase64String(Console.In.ReadToEnd().Trim()));
        Console.Write(Convert.ToBase64String(Serialize(obj)));
        return 0;
      }
      Console.Error.WriteLine("usage: write <shape> | dump | roundtrip");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }

  static byte[] Serialize(object o) {
    var ms = new MemoryStream();
    new BinaryFormatter().Serialize(ms, o);
    return ms.ToArray();
  }

  static object Deserialize(byte[] b) {
    var obj = new BinaryFormatter().Deserialize(new MemoryStream(b));
    if (!(obj is UserData.PlayerStat)) throw new InvalidDataException("not a PlayerStat");
    return obj;
  }

  // The raw 64-bit form (ticks + kind bits), which the public API does not expose whole.
  static FieldInfo DateDataField() {
    var t = typeof(DateTime);
    return t.GetField("_dateData", BindingFlags.NonPublic | BindingFlags.Instance) ??
           t.GetField("dateData", BindingFlags.NonPublic | BindingFlags.Instance);
  }
  static DateTime FromRaw(ulong raw) {
    object boxed = new DateTime();
    DateDataField().SetValue(boxed, raw);
    return (DateTime)boxed;
  }
  static ulong ToRaw(DateTime d) { return (ulong)DateDataField().GetValue(d); }

  // A record past the tutorial, so that loading keeps it.
  static UserData.PlayerStat Played() {
    var p = UserData.Initialize(Now);
    p.villageState[VillageType.Neo_Abydos].state = Building_Direction.Build_Complete;
    p.villageState[VillageType.Luxor].state = Building_Direction.Build_Complete;
    p.specialBuildingState[SpecialBuildingType.PigeonHouse].state = Building_Direction.Build_Complete;
    p.specialBuildingState[SpecialBuildingType.Hotel].state = Building_Direction.Build_Complete;
    p.isTutorialClear = true;
    p.currentGold = new Ulimf(new[] { 250, 13 }, 0.5m);
    return p;
  }

  static UserData.PlayerStat Shape(string name) {
    switch (name) {
      case "new": return UserData.Initialize(Now);
      case "late": return Late();
      case "old3pigeons": {
        var p = Played();
        p.currentPyramidLevel = Pyramid_Level.Pyramid_Level_6;
        var three = new HomingPigeon[3];
        for (int i = 0; i < 3; i++) three[i] = new HomingPigeon(i < 2);
        three[1].pigeonDir = HomingPigeonDir.Send;
        three[1].villageType = VillageType.Luxor;
        three[1].rewardTime = Now.AddMinutes(30);
        three[1].rewardMinutes = 30;
        p.homingPigeonList = three;
        return p;
      }
      case "noDailyCapture": {
        var p = Played();
        p.dailyQuestCount.Remove(QuestType.Daily_Capture);
        p.isVillageExplain = p.isSpecialExplain = p.isPyramidExplain = p.isDormantExplain = true;
        p.isAutoExplain = p.isLuxorExplain = p.isNileExplain = p.isAnimalListExplain = true;
        return p;
      }
      case "noPigeonArray": {
        var p = Played();
        p.currentPyramidLevel = Pyramid_Level.Pyramid_Level_4;
        p.homingPigeonList = null;
        return p;
      }
      case "nullPigeons": {
        var p = Played();
        p.currentPyramidLevel = Pyramid_Level.Pyramid_Level_4;
        p.homingPigeonList[1].rewardMinutes = 45;
        p.homingPigeonList[3] = null;
        p.homingPigeonList[4] = null;
        return p;
      }
      case "nullMapValues": {
        // Records of older installations may hold null where a map value belongs.
        var p = Played();
        p.gem = 321;
        p.villageState[VillageType.Neo_Abydos] = null;
        p.villageState[VillageType.Memphis] = null;
        p.specialBuildingState[SpecialBuildingType.Bank] = null;
        p.animalState[AnimalType.Giraffe] = null;
        p.pyramidInfo[Pyramid_Level.Pyramid_Level_3] = null;
        p.homingPigeonList[0] = null;
        return p;
      }
      case "oldVersion": {
#if OLD_RECORD
        var p = Played();
        p.adsTicketNum = 4;
        return p;
#else
        return null;
#endif
      }
    }
    return null;
  }

  static UserData.PlayerStat Late() {
    var p = Played();
    p.currentPyramidLevel = Pyramid_Level.Pyramid_Level_7;
    int lv = 3;
    foreach (var v in p.villageState) {
      v.Value.state = v.Key <= VillageType.Zawty ? Building_Direction.Build_Complete : Building_Direction.Buildable;
      v.Value.level = lv += 17;
      v.Value.lastCostSec = 0.25f * (int)v.Key;
      v.Value.fxDirectSec = 1.0f / 3.0f;
      v.Value.noble_man_num = 2;
      v.Value.noble_woman_num = 1;
      v.Value.worker_man_num = (int)v.Key;
      v.Value.worker_woman_num = 9;
    }
    foreach (var s in p.specialBuildingState) {
      s.Value.state = s.Key == SpecialBuildingType.Ra ? Building_Direction.Buildable : Building_Direction.Build_Complete;
      s.Value.level = 10 + (int)s.Key;
    }
    // A removed key leaves a hole that the next added key fills.
    p.animalState.Remove(AnimalType.Wolf);
    p.animalState.Add((AnimalType)42, new AnimalState(AnimalSize.Big));
    foreach (var a in p.animalState) {
      a.Value.isUnlock = (int)a.Key % 2 == 0;
      a.Value.level = 5;
      a.Value.currentExp = 120 + (int)a.Key;
      a.Value.isFirstReward = false;
      if (a.Value.isUnlock) a.Value.nextRewardTime = Now.AddHours((int)a.Key % 7);
    }
    foreach (int q in new[] { 3, 7, 12 }) p.upgradeQuestList.Add(q);
    foreach (int q in new[] { 4, 5, 6, 8 }) p.buildQuestList.Add(q);
    p.todayDailyQuest.Add(QuestType.Daily_Nile, new DailyQuestInfo(Now.Date));
    p.todayDailyQuest.Add(QuestType.Daily_Gacha, new DailyQuestInfo(Now.Date) { isClear = true });
    p.todayDailyQuest.Add(QuestType.Daily_Complete, new DailyQuestInfo(Now.Date) { isClear = true, isRewarded = true });
    p.dailyQuestCount[QuestType.Daily_Nile] = 2;
    p.dailyQuestCount[QuestType.Daily_ManualTap] = 1234;
    p.dailyQuestDay = Now.Date;
    p.houseVillageCount = 9;
    p.isDay = false;
    p.isFirstNile = false;
    p.nileRewardType = (RewardType)42;
    p.nileRewardTimeStamp = 1800.5f;
    p.nextNileRewardTime = null;
    p.nileRewardCount = 77;
    p.lastSolarSec = 0.1f;
    p.gameEndTime = new DateTime(2026, 5, 1, 0, 0, 0, DateTimeKind.Utc);
    p.currentGold = new Ulimf(new[] { 999, 0, 123, 456, 789, 12, 999, 5 }, 1.50m);
    p.secGold = new Ulimf(new[] { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 }, -0.25m);
    p.currentSolar = p.currentGold;  // one object, referenced twice
    p.gem = 31337;
    p.isFirstGacha = false;
    p.lastAdsGemTime = FromRaw(0xC8DCFBA708789C00UL);  // local time in the repeated DST hour
    p.lastAdsGachaTime = DateTime.MaxValue;
    p.isAutoTap = true;
    p.autoRemainTime = float.NaN;
    p.isSubscribed = true;
    p.nextSubscribedDay = Now.Date.AddDays(1);
    p.lastSubscribedDay = Now.Date.AddDays(30);
    p.isAchievement_Millionaire = true;
    p.luxorRemainTime = -0.0f;
    p.isRequestReview = true;
    p.isNileExplain = true;
    var shared = new Ulimf(new[] { 0, 500 }, 0.0000000000000000000000000001m);
    for (int i = 0; i < 5; i++) {
      var h = p.homingPigeonList[i];
      h.isUnlock = i < 4;
      h.rewardMinutes = 30 * i;
      h.rewardGem = i;
      h.villageType = i == 0 ? VillageType.None : (VillageType)(i * 2);
      h.pigeonDir = (HomingPigeonDir)(i % 3);
      h.rewardTime = i % 2 == 0 ? (DateTime?)null : Now.AddMinutes(30 * i).ToUniversalTime();
      h.rewardGold = i == 2 ? new Ulimf(new[] { -5, -7 }, -0.5m) : shared;  // pigeons 0, 1, 3, 4 share one
    }
    p.pigeonRewardCount = 12;
    p.adsTicketNum = 3;
#if !OLD_RECORD
    p.attendanceDay = Now.Date;
    p.attendanceCount = 4;
    p.specialPackageAdsTime = Now;
#endif
    return p;
  }

  // ---- JSON dump ----

  // Shortest text that reads back as the same float; non-finite values as strings.
  static string FloatText(float f) {
    if (float.IsNaN(f)) return "\"NaN\"";
    if (float.IsPositiveInfinity(f)) return "\"Infinity\"";
    if (float.IsNegativeInfinity(f)) return "\"-Infinity\"";
    if (f == 0) return BitConverter.DoubleToInt64Bits(f) < 0 ? "-0" : "0";
    for (int n = 1; n <= 9; n++) {
      string s = f.ToString("G" + n, CultureInfo.InvariantCulture);
      if (float.Parse(s, CultureInfo.InvariantCulture) == f) return s;
    }
    return f.ToString("G9", CultureInfo.InvariantCulture);
  }

  static void Json(StringBuilder sb, object o) {
    if (o == null) { sb.Append("null"); return; }
    var t = o.GetType();
    if (o is bool) { sb.Append((bool)o ? "true" : "false"); return; }
    if (t.IsEnum) { sb.Append(Convert.ToInt32(o).ToString(CultureInfo.InvariantCulture)); return; }
    if (o is int) { sb.Append(((int)o).ToString(CultureInfo.InvariantCulture)); return; }
    if (o is float) {
      float f = (float)o;
      sb.Append(FloatText(f));
      return;
    }
    if (o is decimal) { sb.Append('"').Append(((decimal)o).ToString(CultureInfo.InvariantCulture)).Append('"'); return; }
    if (o is string) { sb.Append('"').Append((string)o).Append('"'); return; }
    if (o is DateTime) {
      ulong raw = ToRaw((DateTime)o);
      sb.Append("{\"ticks\":").Append((raw & 0x3FFFFFFFFFFFFFFFUL).ToString(CultureInfo.InvariantCulture))
        .Append(",\"kind\":").Append((raw >> 62).ToString(CultureInfo.InvariantCulture)).Append('}');
      return;
    }
    if (o is IDictionary) {
      sb.Append('[');
      bool first = true;
      foreach (DictionaryEntry e in (IDictionary)o) {
        if (!first) sb.Append(',');
        first = false;
        sb.Append('[');
        Json(sb, e.Key);
        sb.Append(',');
        Json(sb, e.Value);
        sb.Append(']');
      }
      sb.Append(']');
      return;
    }
    if (o is IEnumerable) {
      sb.Append('[');
      bool first = true;
      foreach (var e in (IEnumerable)o) {
        if (!first) sb.Append(',');
        first = false;
        Json(sb, e);
      }
      sb.Append(']');
      return;
    }
    sb.Append('{');
    bool firstField = true;
    foreach (var f in t.GetFields(BindingFlags.Public | BindingFlags.Instance)) {
      if (!firstField) sb.Append(',');
      firstField = false;
      sb.Append('"').Append(f.Name).Append("\":");
      Json(sb, f.GetValue(o));
    }
    sb.Append('}');
  }
}
