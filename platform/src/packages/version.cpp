// Version blocks: the tree of nodes in a module's RT_VERSION resource.
// Each node holds its length, its value's length, its type (0 binary,
// 1 text), a UTF-16 key, the value and its children, each part starting on
// a 4-byte boundary. The root "VS_VERSION_INFO" holds the fixed file
// information; its child "StringFileInfo" holds one table per language of
// string fields.
#include <cstring>

#include "vcl/Packages.h"
#include "vcl/Windows.h"

namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr size_t kFixedSize = 52;
// Deeper trees than the block's own three levels are not version blocks.
constexpr int kMaxDepth = 6;

struct Node {
  std::string key;
  const unsigned char* value = nullptr;
  size_t valueBytes = 0;
  bool text = false;
  std::vector<Node> children;
};

uint32_t Word16(const unsigned char* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
uint32_t Dword(const unsigned char* p) { return Word16(p) | Word16(p + 2) << 16; }
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// UTF-16 code units up to a zero or `units`, narrowed to the platform's
// single bytes (a unit beyond one byte becomes '?').
std::string Narrow(const unsigned char* p, size_t units) {
  std::string s;
  for (size_t i = 0; i < units; ++i) {
    const uint32_t u = Word16(p + 2 * i);
    if (u == 0) break;
    s.push_back(u < 0x100 ? static_cast<char>(u) : '?');
  }
  return s;
}

// Parses the node at p, which has `avail` bytes; false when its lengths do
// not fit.
bool ParseNode(const unsigned char* p, size_t avail, int depth, Node& out) {
  if (depth > kMaxDepth || avail < 6) return false;
  const size_t length = Word16(p);
  if (length < 6 || length > avail) return false;
  const size_t valueLength = Word16(p + 2);
  out.text = Word16(p + 4) == 1;
  size_t at = 6;
  for (;; at += 2) {
    if (at + 2 > length) return false;  // the key has no terminating zero
    if (Word16(p + at) == 0) break;
  }
  out.key = Narrow(p + 6, (at - 6) / 2);
  at = Align4(at + 2);
  out.valueBytes = out.text ? 2 * valueLength : valueLength;
  if (out.valueBytes > 0) {
    if (at > length || out.valueBytes > length - at) return false;
    out.value = p + at;
  }
  at = Align4(at + out.valueBytes);
  while (at < length) {
    Node child;
    if (!ParseNode(p + at, length - at, depth + 1, child)) return false;
    at = Align4(at + Word16(p + at));
    out.children.push_back(std::move(child));
  }
  return true;
}

void SplitVersion(uint32_t ms, uint32_t ls, Word out[4]) {
  out[0] = static_cast<Word>(ms >> 16);
  out[1] = static_cast<Word>(ms & 0xFFFF);
  out[2] = static_cast<Word>(ls >> 16);
  out[3] = static_cast<Word>(ls & 0xFFFF);
}

}  // namespace

String TVersionInfo::Value(const String& field) const {
  for (const auto& [name, text] : Strings)
    if (SameText(name, field)) return text;
  return String();
}

bool ParseVersionInfo(const void* data, size_t size, TVersionInfo& info) {
  info = TVersionInfo{};
  Node root;
  if (!data || !ParseNode(static_cast<const unsigned char*>(data), size, 0, root)) return false;
  if (root.key != "VS_VERSION_INFO" || root.valueBytes < kFixedSize ||
      Dword(root.value) != kFixedSignature)
    return false;
  TVersionInfo result;
  SplitVersion(Dword(root.value + 8), Dword(root.value + 12), result.FileVersion);
  SplitVersion(Dword(root.value + 16), Dword(root.value + 20), result.ProductVersion);
  for (const Node& child : root.children) {
    if (child.key != "StringFileInfo" || child.children.empty()) continue;
    // The first language's table.
    for (const Node& field : child.children.front().children)
      result.Strings.emplace_back(field.key, Narrow(field.value, field.valueBytes / 2));
    break;
  }
  info = std::move(result);
  return true;
}

bool GetModuleVersionInfo(HMODULE module, TVersionInfo& info) {
  info = TVersionInfo{};
  HRSRC res = FindResource(module, MAKEINTRESOURCE(1), RT_VERSION);
  if (!res) return false;
  const void* data = LockResource(LoadResource(module, res));
  return ParseVersionInfo(data, SizeofResource(module, res), info);
}
