// Reads an envelope file with the .NET BinaryFormatter and prints a canonical dump of the
// object graph, so that a stream written by the C++ writer can be compared with the fixture
// it was made from. With --bench it times the read instead.
//
//   mono NrbfDump.exe <file>
//   mono NrbfDump.exe --bench <file> <iterations>
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace NrbfTools
{
    sealed class ReferenceComparer : IEqualityComparer<object>
    {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
    }

    sealed class Dumper
    {
        readonly StringBuilder text = new StringBuilder();
        readonly Dictionary<object, int> seen = new Dictionary<object, int>(new ReferenceComparer());

        public static string Of(object root)
        {
            var dumper = new Dumper();
            dumper.Write(root, 0);
            return dumper.text.ToString();
        }

        static string F(float v) { return v.ToString("R", CultureInfo.InvariantCulture); }
        static string Rounded(float v) { return Math.Round(v, 3).ToString("0.000", CultureInfo.InvariantCulture); }

        static string Quote(string s)
        {
            var b = new StringBuilder("\"");
            foreach (var c in s)
            {
                if (c == '"' || c == '\\') b.Append('\\').Append(c);
                else if (c < 0x20 || c > 0x7E) b.AppendFormat("\\u{0:X4}", (int)c);
                else b.Append(c);
            }
            return b.Append('"').ToString();
        }

        void Line(int indent, string s) { text.Append(' ', indent * 2).Append(s).Append('\n'); }

        string Scalar(object o)
        {
            if (o == null) return "null";
            var type = o.GetType();
            if (o is string) return Quote((string)o);
            if (o is bool) return (bool)o ? "true" : "false";
            if (o is char) return string.Format("char(U+{0:X4})", (int)(char)o);
            if (o is float) return "float(" + F((float)o) + ")";
            if (o is double) return "double(" + ((double)o).ToString("R", CultureInfo.InvariantCulture) + ")";
            if (o is decimal) return "decimal(" + ((decimal)o).ToString(CultureInfo.InvariantCulture) + ")";
            if (o is DateTime) return "DateTime(" + ((DateTime)o).ToBinary() + ")";
            if (o is TimeSpan) return "TimeSpan(" + ((TimeSpan)o).Ticks + ")";
            if (type.IsEnum) return type.FullName + "." + o + "(" + Convert.ToInt64(o) + ")";
            if (type.IsPrimitive) return type.Name + "(" + Convert.ToString(o, CultureInfo.InvariantCulture) + ")";
            if (o is Engine.Vector3)
            {
                var v = (Engine.Vector3)o;
                return "Engine.Vector3(" + F(v.x) + ", " + F(v.y) + ", " + F(v.z) + ")";
            }
            // A rotation is its Euler angles and a box its corners: what the reader rebuilds.
            if (o is Engine.Quaternion)
            {
                var e = ((Engine.Quaternion)o).eulerAngles;
                return "Engine.Quaternion euler(" + Rounded(e.x) + ", " + Rounded(e.y) + ", " + Rounded(e.z) + ")";
            }
            if (o is Engine.Bounds)
            {
                var b = (Engine.Bounds)o;
                return "Engine.Bounds min(" + F(b.min.x) + ", " + F(b.min.y) + ", " + F(b.min.z) + ") max(" + F(b.max.x) +
                       ", " + F(b.max.y) + ", " + F(b.max.z) + ")";
            }
            return null;
        }

        void Write(object o, int indent, string label = "")
        {
            var scalar = Scalar(o);
            if (scalar != null)
            {
                Line(indent, label + scalar);
                return;
            }
            var type = o.GetType();
            if (!type.IsValueType)
            {
                int id;
                if (seen.TryGetValue(o, out id))
                {
                    Line(indent, label + "@" + id);
                    return;
                }
                seen[o] = id = seen.Count + 1;
                label += "#" + id + " ";
            }
            if (type.IsArray)
            {
                var array = (Array)o;
                var dims = string.Join(",", Enumerable.Range(0, array.Rank).Select(d => array.GetLength(d).ToString()));
                Line(indent, label + type.GetElementType().FullName + "[" + dims + "]");
                foreach (var item in array) Write(item, indent + 1);
                return;
            }
            if (o is IDictionary)
            {
                var dictionary = (IDictionary)o;
                Line(indent, label + "Dictionary(" + dictionary.Count + ")");
                var keys = dictionary.Keys.Cast<object>().OrderBy(k => Scalar(k), StringComparer.Ordinal);
                foreach (var key in keys) Write(dictionary[key], indent + 1, Scalar(key) + " => ");
                return;
            }
            if (o is IList && type.IsGenericType)
            {
                var list = (IList)o;
                Line(indent, label + "List<" + type.GetGenericArguments()[0].FullName + ">(" + list.Count + ")");
                foreach (var item in list) Write(item, indent + 1);
                return;
            }
            Line(indent, label + type.FullName);
            var fields = type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic)
                             .OrderBy(f => f.MetadataToken);
            foreach (var field in fields) Write(field.GetValue(o), indent + 1, field.Name + " = ");
        }
    }

    static class NrbfDump
    {
        /// The body of an envelope: the text after a "Version ...; word =" header, if any.
        static string Body(string text)
        {
            if (!text.StartsWith("Version", StringComparison.Ordinal)) return text;
            int semicolon = text.IndexOf(';');
            int equals = text.IndexOf('=', semicolon + 8);
            int p = equals + 1;
            while (p < text.Length && text[p] == ' ') ++p;
            return text.Substring(p);
        }

        static object Read(byte[] bytes)
        {
            var formatter = new BinaryFormatter { SurrogateSelector = EngineSurrogates.Create() };
            using (var stream = new MemoryStream(bytes)) return formatter.Deserialize(stream);
        }

        static int Bench(string path, int iterations)
        {
            var text = Body(File.ReadAllText(path));
            var clock = Stopwatch.StartNew();
            object root = null;
            for (int i = 0; i < iterations; ++i) root = Read(Convert.FromBase64String(text));
            clock.Stop();
            GC.KeepAlive(root);
            double seconds = clock.Elapsed.TotalSeconds / iterations;
            long live = GC.GetTotalMemory(true);
            Console.WriteLine("base64_mb={0:F2} seconds_per_read={1:F4} base64_mb_per_s={2:F2} live_mb_after={3:F1} peak_working_set_mb={4:F1}",
                              text.Length / 1e6, seconds, text.Length / 1e6 / seconds, live / 1e6,
                              Process.GetCurrentProcess().PeakWorkingSet64 / 1e6);
            GC.KeepAlive(root);
            return 0;
        }

        static int Main(string[] args)
        {
            try
            {
                if (args.Length == 3 && args[0] == "--bench") return Bench(args[1], int.Parse(args[2]));
                if (args.Length != 1)
                {
                    Console.Error.WriteLine("usage: NrbfDump.exe <file> | --bench <file> <iterations>");
                    return 1;
                }
                var root = Read(Convert.FromBase64String(Body(File.ReadAllText(args[0]))));
                Console.Write(Dumper.Of(root));
                return 0;
            }
            catch (Exception error)
            {
                Console.WriteLine("ERROR: " + error.GetType().Name + ": " + error.Message);
                Console.Error.WriteLine(error);
                return 2;
            }
        }
    }
}
