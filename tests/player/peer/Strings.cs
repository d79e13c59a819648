// Test peer: the small stream of tests/player/fuzz/corpus/dotnet_strings.bin, written by .NET's
// own BinaryFormatter. Compiled on its own into an assembly named "S", so the stream names that
// library. Repeated strings (one in an inner object, one in an object slot, a string[] with a
// repeat and a null) show which ids .NET gives strings and objects and when it refers back.
//   S.exe FILE   writes the stream to FILE
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class Inner {
  public string s;
  public int k;
}

[Serializable]
public class R {
  public string a, b, c;
  public Inner i;
  public string d;
  public object o;
  public string[] arr;
}

public static class StringsPeer {
  static int Main(string[] args) {
    if (args.Length != 1) {
      Console.Error.WriteLine("usage: S.exe FILE");
      return 2;
    }
    string x = "x", y = "y";
    var r = new R { a = x, b = y, c = x, i = new Inner { s = y, k = 3 }, d = x, o = "z",
                    arr = new[] { x, x, null, "q" } };
    var ms = new MemoryStream();
    new BinaryFormatter().Serialize(ms, r);
    File.WriteAllBytes(args[0], ms.ToArray());
    return 0;
  }
}
