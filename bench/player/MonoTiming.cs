// Times .NET's binary formatter on the record given as Base64 on stdin, the work our benchmarks
// do: serialise + Base64, and Base64 + deserialise. Prints "save <ns/op>" and "load <ns/op>".
// Compiled together with the record classes of the test peer (tests/player/peer/Record.cs).
using System;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class MonoTiming {
  static string Save(object o) {
    var ms = new MemoryStream();
    new BinaryFormatter().Serialize(ms, o);
    return Convert.ToBase64String(ms.ToArray());
  }

  static object Load(string text) {
    var obj = new BinaryFormatter().Deserialize(new MemoryStream(Convert.FromBase64String(text)));
    var p = (UserData.PlayerStat)obj;
    // The start-up validity test, as the game runs it after reading.
    if (p.villageState[VillageType.Neo_Abydos].state == Building_Direction.Lock) return null;
    return p;
  }

  static int Main(string[] args) {
    int n = args.Length > 0 ? int.Parse(args[0], CultureInfo.InvariantCulture) : 2000;
    string text = Console.In.ReadToEnd().Trim();
    object record = Load(text);
    for (int i = 0; i < n / 4; i++) Load(Save(record));  // let the JIT settle
    var sw = Stopwatch.StartNew();
    for (int i = 0; i < n; i++) Save(record);
    double save = sw.Elapsed.TotalMilliseconds * 1e6 / n;
    sw.Restart();
    for (int i = 0; i < n; i++) Load(text);
    double load = sw.Elapsed.TotalMilliseconds * 1e6 / n;
    Console.WriteLine("save " + save.ToString("F0", CultureInfo.InvariantCulture));
    Console.WriteLine("load " + load.ToString("F0", CultureInfo.InvariantCulture));
    return 0;
  }
}
