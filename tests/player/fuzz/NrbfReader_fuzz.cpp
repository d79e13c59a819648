// Fuzz target for the stored-record reader: any input must give a document or a clean error.
// A document that was read must write, and what we write must read back and write again to the
// very same bytes. The .NET-shape readers run over whatever objects came out.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "player/Base64.h"
#include "player/NrbfDocument.h"
#include "player/NrbfDotNet.h"

namespace {

void Walk(const nrbf::Document& doc) {
  nrbf::dotnet::Problems p;
  for (const auto& obj : doc.Objects()) {
    const nrbf::Object* o = obj.get();
    if (o->isArray) {
      (void)nrbf::dotnet::ArrayItems(o, p, "array");
      continue;
    }
    nrbf::dotnet::Fields f(o, p, o->className);
    for (const nrbf::Member& m : o->members) {
      (void)nrbf::dotnet::ToEnum(m.value, p, m.name);
      (void)nrbf::dotnet::ToNullableDateTime(m.value, p, m.name);
      (void)f.Ref(m.name);
    }
    (void)nrbf::dotnet::ListItems(o, p, "list");
    (void)nrbf::dotnet::DictionaryEntries(o, p, "dict");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  auto text = Base64::Encode(in);
  auto back = Base64::Decode(text);
  if (!back || !std::equal(back->begin(), back->end(), in.begin(), in.end())) std::abort();
  // The same bytes as text: whatever decodes must be the one canonical encoding.
  std::string_view asText(reinterpret_cast<const char*>(data), size);
  if (auto decoded = Base64::Decode(asText); decoded && Base64::Encode(*decoded) != asText) std::abort();

  auto doc = nrbf::Read(in);
  if (!doc.ok()) return 0;
  Walk(*doc);
  auto bytes = nrbf::Write(*doc);
  if (!bytes.ok()) std::abort();
  auto again = nrbf::Read(*bytes);
  if (!again.ok()) std::abort();
  auto bytes2 = nrbf::Write(*again);
  if (!bytes2.ok() || *bytes2 != *bytes) std::abort();
  return 0;
}
