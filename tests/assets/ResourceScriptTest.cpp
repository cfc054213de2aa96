// The resource script, compiled by the Windows build's resource compiler, embeds what the
// program, the loader and the shell look up: the three streams as RCDATA under their names, icon
// group 1, string 1, version resource 1 and manifest 1. The compiled .res file is read entry by entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Bytes.h"

namespace {

constexpr int kIcon = 3;
constexpr int kStringTable = 6;
constexpr int kRcData = 10;
constexpr int kGroupIcon = 14;
constexpr int kVersion = 16;
constexpr int kManifest = 24;
constexpr int kEnglishUnitedStates = 0x409;

struct Resource {
  int typeId = 0;    // 0 when the type is named
  std::string name;  // a named resource's name, else its number in decimal
  int language = 0;
  Bytes data;
};

// A type or name field: 0xFFFF and a number, or a NUL-terminated UTF-16 string.
std::string ReadId(const Bytes& b, std::size_t& at) {
  if (LittleEndian(b, at, 2) == 0xFFFF) {
    const std::uint32_t number = LittleEndian(b, at + 2, 2);
    at += 4;
    return std::to_string(number);
  }
  std::string text;
  for (std::uint32_t c; (c = LittleEndian(b, at, 2)) != 0; at += 2) text += static_cast<char>(c);
  at += 2;
  return text;
}

std::vector<Resource> ReadResFile(const Bytes& b) {
  std::vector<Resource> resources;
  for (std::size_t at = 0; at + 8 <= b.size();) {
    const std::uint32_t dataSize = LittleEndian(b, at, 4), headerSize = LittleEndian(b, at + 4, 4);
    std::size_t field = at + 8;
    Resource resource;
    const bool numericType = LittleEndian(b, field, 2) == 0xFFFF;
    const std::string type = ReadId(b, field);
    resource.typeId = numericType ? std::stoi(type) : 0;
    resource.name = ReadId(b, field);
    field = (field + 3) & ~std::size_t{3};
    resource.language = static_cast<int>(LittleEndian(b, field + 6, 2));
    const std::size_t data = at + headerSize;
    resource.data.assign(b.begin() + static_cast<std::ptrdiff_t>(data),
                         b.begin() + static_cast<std::ptrdiff_t>(data + dataSize));
    if (!(dataSize == 0 && resource.typeId == 0 && resource.name == "0")) resources.push_back(resource);
    at = (data + dataSize + 3) & ~std::size_t{3};
  }
  return resources;
}

class ResourceScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    const Bytes res = ReadFileBytes(ZINTARA_COMPILED_RESOURCES);
    ASSERT_FALSE(res.empty()) << "cannot read " << ZINTARA_COMPILED_RESOURCES;
    resources_ = ReadResFile(res);
  }

  const Resource* Find(int typeId, const std::string& name) const {
    for (const Resource& r : resources_)
      if (r.typeId == typeId && r.name == name) return &r;
    return nullptr;
  }

  std::vector<Resource> resources_;
};

TEST_F(ResourceScriptTest, EmbedsEachStreamWholeUnderItsName) {
  const struct {
    const char* name;
    const char* file;
  } streams[] = {{"JPEG_ZINTARA_RGB", "atlas_rgb.jpg"},
                 {"JPEG_ZINTARA_MASK", "atlas_mask.jpg"},
                 {"LOGO_MASK", "logo_mask.jpg"}};
  for (const auto& stream : streams) {
    const Resource* resource = Find(kRcData, stream.name);
    ASSERT_NE(resource, nullptr) << stream.name;
    EXPECT_EQ(resource->language, kEnglishUnitedStates) << stream.name;
    EXPECT_TRUE(resource->data == ReadFileBytes(ResourcePath(stream.file)))
        << stream.name << " differs from " << stream.file;
  }
}

// The loader reads the manifest of a program only as resource 1; what it declares is checked
// under Wine, read back from the built program (tests/win32/check_manifest.py).
TEST_F(ResourceScriptTest, ManifestOneIsTheManifestFileWhole) {
  const Resource* manifest = Find(kManifest, "1");
  ASSERT_NE(manifest, nullptr);
  EXPECT_EQ(manifest->language, kEnglishUnitedStates);
  EXPECT_TRUE(manifest->data == ReadFileBytes(ResourcePath("zintara.manifest")));
  int manifests = 0;
  for (const Resource& r : resources_) manifests += r.typeId == kManifest;
  EXPECT_EQ(manifests, 1) << "the loader takes one manifest; the others would be ignored";
}

TEST_F(ResourceScriptTest, IconGroupOneNamesFive32BitImages) {
  const Resource* group = Find(kGroupIcon, "1");
  ASSERT_NE(group, nullptr);
  const Bytes& g = group->data;
  ASSERT_EQ(LittleEndian(g, 2, 2), 1u) << "icon group";
  const int count = static_cast<int>(LittleEndian(g, 4, 2));
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 14 * i;
    sizes.push_back(g.at(entry) ? g.at(entry) : 256);
    EXPECT_EQ(g.at(entry + 2), 0) << "no palette";
    EXPECT_EQ(LittleEndian(g, entry + 6, 2), 32u) << "bits per pixel";
    EXPECT_NE(Find(kIcon, std::to_string(LittleEndian(g, entry + 12, 2))), nullptr)
        << "image the group names";
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));
}

TEST_F(ResourceScriptTest, StringOneIsTheDescription) {
  // Strings live in blocks of sixteen; block 1 holds strings 0 to 15, each a length and UTF-16 text.
  const Resource* block = Find(kStringTable, "1");
  ASSERT_NE(block, nullptr);
  std::size_t at = 0;
  at += 2 + 2 * LittleEndian(block->data, at, 2);  // string 0
  const std::uint32_t length = LittleEndian(block->data, at, 2);
  std::string text;
  for (std::uint32_t i = 0; i < length; ++i)
    text += static_cast<char>(LittleEndian(block->data, at + 2 + 2 * i, 2));
  EXPECT_EQ(text, "Zintara screen saver");
  EXPECT_EQ(block->language, kEnglishUnitedStates);
}

// A text of a version resource: its UTF-16 key, padding, then its value; "(none)" without it.
std::string VersionText(const Bytes& resource, const std::string& key) {
  std::string narrow;  // every text here is ASCII
  for (std::size_t i = 0; i + 1 < resource.size(); i += 2)
    narrow += static_cast<char>(LittleEndian(resource, i, 2));
  const std::size_t at = narrow.find(key + '\0');
  if (at == std::string::npos) return "(none)";
  const std::size_t value = narrow.find_first_not_of('\0', at + key.size());
  return narrow.substr(value, narrow.find('\0', value) - value);
}

TEST_F(ResourceScriptTest, VersionOneCarriesTheProjectsVersionAndTheDescription) {
  const Resource* version = Find(kVersion, "1");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->language, kEnglishUnitedStates);
  const Bytes& v = version->data;
  // VS_FIXEDFILEINFO, found by its signature: major and minor in the high word of each version.
  std::size_t fixed = 0;
  while (fixed + 4 <= v.size() && LittleEndian(v, fixed, 4) != 0xFEEF04BDu) fixed += 4;
  ASSERT_LE(fixed + 20, v.size()) << "no fixed file information";
  const std::uint32_t expected = ZINTARA_VERSION_MAJOR << 16 | ZINTARA_VERSION_MINOR;
  EXPECT_EQ(LittleEndian(v, fixed + 8, 4), expected) << "file version";
  EXPECT_EQ(LittleEndian(v, fixed + 16, 4), expected) << "product version";

  EXPECT_NE(VersionText(v, "040904B0"), "(none)") << "English (United States), Unicode";
  EXPECT_EQ(VersionText(v, "ProductName"), "Zintara");
  EXPECT_EQ(VersionText(v, "FileDescription"), "Zintara screen saver");
  EXPECT_EQ(VersionText(v, "FileVersion"), ZINTARA_VERSION_TEXT);
  EXPECT_EQ(VersionText(v, "ProductVersion"), ZINTARA_VERSION_TEXT);
  EXPECT_EQ(VersionText(v, "LegalCopyright").rfind("Copyright (c) ", 0), 0u)
      << VersionText(v, "LegalCopyright");
}

}  // namespace
