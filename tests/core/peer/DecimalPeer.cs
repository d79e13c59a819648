// Reference side of the decimal comparison test: runs each operation of the input file on the
// System.Decimal of the Mono runtime and prints one line per operation.
//
// Input lines (numbers as raw parts "lo mid hi flags" in hex, texts as hex of their UTF-8 bytes):
//   add|sub|mul|div|mod|cmp  A B
//   trunc|toint|todbl|toflt|floor  A
//   parse  TEXT
//   fromf  FLOATBITS      fromd  DOUBLEBITS
// Output: "D lo mid hi flags text" for a decimal, "I n" for an integer, "B hexbits" for a
// floating-point value, or "E ExceptionName".
using System;
using System.Globalization;
using System.IO;
using System.Text;

static class DecimalPeer {
  static uint H(string s) { return uint.Parse(s, NumberStyles.HexNumber, CultureInfo.InvariantCulture); }

  static decimal Read(string[] p, int at) {
    int[] bits = { (int)H(p[at]), (int)H(p[at + 1]), (int)H(p[at + 2]), (int)H(p[at + 3]) };
    return new decimal(bits);
  }

  static string Show(decimal d) {
    int[] b = decimal.GetBits(d);
    return "D " + ((uint)b[0]).ToString("x") + " " + ((uint)b[1]).ToString("x") + " " +
           ((uint)b[2]).ToString("x") + " " + ((uint)b[3]).ToString("x") + " " +
           d.ToString(CultureInfo.InvariantCulture);
  }

  static string Text(string hex) {
    byte[] bytes = new byte[hex.Length / 2];
    for (int i = 0; i < bytes.Length; i++) bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
    return Encoding.UTF8.GetString(bytes);
  }

  static string Run(string[] p) {
    switch (p[0]) {
      case "add": return Show(Read(p, 1) + Read(p, 5));
      case "sub": return Show(Read(p, 1) - Read(p, 5));
      case "mul": return Show(Read(p, 1) * Read(p, 5));
      case "div": return Show(Read(p, 1) / Read(p, 5));
      case "mod": return Show(Read(p, 1) % Read(p, 5));
      case "cmp": return "I " + decimal.Compare(Read(p, 1), Read(p, 5));
      case "trunc": return Show(decimal.Truncate(Read(p, 1)));
      case "floor": return Show(decimal.Floor(Read(p, 1)));
      case "toint": return "I " + decimal.ToInt32(Read(p, 1));
      case "todbl": return "B " + BitConverter.DoubleToInt64Bits((double)Read(p, 1)).ToString("x");
      case "toflt":
        return "B " + BitConverter.ToInt32(BitConverter.GetBytes((float)Read(p, 1)), 0).ToString("x");
      case "parse":
        return Show(decimal.Parse(p.Length > 1 ? Text(p[1]) : "", NumberStyles.Number, CultureInfo.InvariantCulture));
      case "fromf": {
        float f = BitConverter.ToSingle(BitConverter.GetBytes(H(p[1])), 0);
        return Show((decimal)f);
      }
      case "fromd": {
        double v = BitConverter.Int64BitsToDouble(long.Parse(p[1], NumberStyles.HexNumber, CultureInfo.InvariantCulture));
        return Show((decimal)v);
      }
    }
    return "E UnknownOperation";
  }

  static int Main(string[] args) {
    var output = new StringBuilder();
    foreach (string line in File.ReadAllLines(args[0])) {
      string[] p = line.Split(' ');
      string result;
      try {
        result = Run(p);
      } catch (Exception e) {
        result = "E " + e.GetType().Name;
      }
      output.Append(result).Append('\n');
    }
    Console.Out.Write(output.ToString());
    return 0;
  }
}
