// Tests of the asset loader on small folder trees: kinds, path checks, listing and roots.
#include "platform/asset_loader.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <sys/stat.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace platform {
namespace {

// The tests' own folders.
class TempFolder : public test_support::TempFolder {
 public:
  // Fixing the argument gives the class a default constructor, which the fixture's member and the
  // local `root` in the first test rely on.
  TempFolder() : test_support::TempFolder("assets") {}
};

// Each test gets a fresh fixture and so its own folder. A root is a named folder inside it: Put
// fills it, and the test then builds a loader over one or more such roots. Several roots can live
// side by side, which the shadowing test needs.
class AssetLoaderTest : public testing::Test {
 protected:
  // Writes `content` to `relative` below the root `rootName`, creating folders.
  void Put(std::string_view rootName, std::string_view relative, std::string_view content) {
    // `relative` must not start with a slash, because operator/ would then drop the root and use
    // the absolute path alone.
    const std::filesystem::path file = Root(rootName) / std::filesystem::path(relative);
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the bytes exactly as given, which the size and byte order mark tests
    // depend on. The stream closes when Put returns, so a loader sees the whole file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }

  // Only builds the path and creates nothing; a root exists on disk once something has been put
  // into it.
  std::string Root(std::string_view rootName) const {
    return (folder_.Path() / std::filesystem::path(rootName)).string();
  }

  TempFolder folder_;
};

TEST_F(AssetLoaderTest, MapsEachKindToItsSuffix) {
  const struct {
    AssetKind kind;
    std::string_view suffix;
  } cases[] = {
      {AssetKind::Element, ".element.json"},
      {AssetKind::Floor, ".layer.json"},
      {AssetKind::Global, ".global.json"},
      {AssetKind::Dialogue, ".dialogs.json"},
      {AssetKind::Scene, ".scene.json"},
      {AssetKind::Sprite, ".png"},
      {AssetKind::Sound, ".ogg"},
      {AssetKind::Sound, ".wav"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.suffix);
    // A new root for each case holds a single file, so a hit for another kind below could not come
    // from an earlier case.
    const TempFolder root;
    const std::string path = "Mods/Base/item";
    const std::string file = root.Path().string() + "/" + path + std::string(entry.suffix);
    std::filesystem::create_directories(root.Path() / "Mods" / "Base");
    // The temporary stream is closed at the end of this statement, before the loader reads the
    // file.
    std::ofstream(file) << "content of " << entry.suffix;
    const AssetLoader loader({root.Path().string()});

    EXPECT_TRUE(loader.Exists(path, entry.kind));
    EXPECT_EQ(loader.ResolveFile(path, entry.kind), file);
    EXPECT_EQ(loader.ReadText(path, entry.kind), "content of " + std::string(entry.suffix));
    // The same asset path must be found under its own kind alone. Sound appears in two cases
    // because it has two suffixes.
    for (AssetKind other : {AssetKind::Element, AssetKind::Floor, AssetKind::Global, AssetKind::Dialogue,
                            AssetKind::Scene, AssetKind::Sprite, AssetKind::Sound}) {
      if (other != entry.kind) {
        EXPECT_FALSE(loader.Exists(path, other)) << AssetKindName(other);
      }
    }
  }
}

TEST_F(AssetLoaderTest, AbsentFilesGiveNothing) {
  Put("shipped", "Sprites/hero.png", "png");
  // Makes a folder whose whole name fits a scene file, so matching the name is not enough to
  // exist.
  std::filesystem::create_directories(Root("shipped") + "/Story/intro.scene.json");
  const AssetLoader loader({Root("shipped")});
  EXPECT_FALSE(loader.Exists("Sprites/villain", AssetKind::Sprite));
  // An absent file is an ordinary answer, an empty optional, and not an error. Exceptions are for
  // malformed paths and for files that are present but may not be read.
  EXPECT_EQ(loader.ResolveFile("Sprites/villain", AssetKind::Sprite), std::nullopt);
  EXPECT_EQ(loader.ReadText("Sprites/villain", AssetKind::Sprite), std::nullopt);
  EXPECT_EQ(loader.ReadBytes("Sprites/villain", AssetKind::Sprite), std::nullopt);
  EXPECT_FALSE(loader.Exists("Story/intro", AssetKind::Scene)) << "a folder is not a file";
  EXPECT_FALSE(AssetLoader().Exists("Sprites/hero", AssetKind::Sprite)) << "no roots";
}

TEST_F(AssetLoaderTest, ReadsBinaryFilesWhole) {
  std::string bytes(200000, '\0');
  // 7 is odd, so i * 7 % 256 runs through all 256 byte values, zero bytes and line ends among
  // them. A read that stops at a zero byte or translates line ends would give different content.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  Put("shipped", "Sprites/hero.png", bytes);
  Put("shipped", "Sprites/empty.png", "");
  const AssetLoader loader({Root("shipped")});
  EXPECT_EQ(loader.ReadBytes("Sprites/hero", AssetKind::Sprite), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  // An empty file gives an empty value, which is distinct from the nullopt of an absent one.
  EXPECT_EQ(loader.ReadBytes("Sprites/empty", AssetKind::Sprite), std::vector<std::uint8_t>());
  EXPECT_EQ(loader.ReadText("Sprites/empty", AssetKind::Sprite), "");
}

TEST_F(AssetLoaderTest, FilesThatAreNotRegularOrTooLargeAreRefusedUnreadWithTheFileAndWhy) {
  Put("shipped", "Sprites/exact.png", "");
  // resize_file sets the length without writing the content, so a file of exactly the limit is
  // cheap to make. This size is still allowed, and one byte more is refused.
  std::filesystem::resize_file(Root("shipped") + "/Sprites/exact.png", AssetSizeLimit(AssetKind::Sprite));
  Put("shipped", "Sprites/over.png", "");
  std::filesystem::resize_file(Root("shipped") + "/Sprites/over.png", AssetSizeLimit(AssetKind::Sprite) + 1);
  Put("shipped", "Layer/huge.layer.json", "");
  // 4 << 30 is 4294967296, which is 2^32: a size cut to 32 bits would be 0 and pass the limit. The
  // shift is done in uintmax_t because it would overflow an int.
  std::filesystem::resize_file(Root("shipped") + "/Layer/huge.layer.json", std::uintmax_t{4} << 30);  // sparse
  // Reading this device never reaches an end, so the loader has to look at the type of the link's
  // target before it reads.
  std::filesystem::create_symlink("/dev/zero", Root("shipped") + "/Dialogs.dialogs.json");
  // Opening a pipe for reading normally waits for a writer, and there is none here. A loader that
  // opened it that way before checking its type would hang the test.
  ASSERT_EQ(::mkfifo((Root("shipped") + "/Sprites/pipe.png").c_str(), 0600), 0);
  const AssetLoader loader({Root("shipped")});

  EXPECT_EQ(loader.ReadBytes("Sprites/exact", AssetKind::Sprite)->size(), AssetSizeLimit(AssetKind::Sprite));
  EXPECT_NO_THROW(loader.CheckReadable("Sprites/exact", AssetKind::Sprite));
  // An absent file passes, since CheckReadable objects to files that are there but would be
  // refused.
  EXPECT_NO_THROW(loader.CheckReadable("Sprites/absent", AssetKind::Sprite));
  const struct {
    std::string_view path;
    AssetKind kind;
    std::string_view file;
    std::string_view why;
  } cases[] = {
      {"Sprites/over", AssetKind::Sprite, "Sprites/over.png",
       "has 16777217 bytes, more than the 16 MB a sprite may have"},
      {"Layer/huge", AssetKind::Floor, "Layer/huge.layer.json", "has 4294967296 bytes, more than the 32 MB"},
      {"Dialogs", AssetKind::Dialogue, "Dialogs.dialogs.json", "is not a regular file"},
      {"Sprites/pipe", AssetKind::Sprite, "Sprites/pipe.png", "is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(loader.Exists(c.path, c.kind)) << "the file is there, only not read";
    // Both ways of reading must refuse the file, and the message must name the file as well as the
    // reason.
    for (const bool asText : {false, true}) {
      try {
        if (asText) {
          loader.ReadText(c.path, c.kind);
        } else {
          loader.ReadBytes(c.path, c.kind);
        }
        ADD_FAILURE() << "read";
      } catch (const AssetError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(std::string(c.file)), std::string::npos) << message;
        EXPECT_NE(message.find(std::string(c.why)), std::string::npos) << message;
      }
    }
    EXPECT_THROW(loader.CheckReadable(c.path, c.kind), AssetError);
  }
}

TEST_F(AssetLoaderTest, ReadTextDropsAByteOrderMark) {
  // The brace is no hexadecimal digit, so it ends the escape \xBF. A letter from a to f there
  // would be taken into the escape.
  Put("shipped", "a.global.json", "\xEF\xBB\xBF{\"mod\":\"绿\"}");
  Put("shipped", "b.global.json", "{}\xEF\xBB\xBF");
  const AssetLoader loader({Root("shipped")});
  EXPECT_EQ(loader.ReadText("a", AssetKind::Global), "{\"mod\":\"绿\"}");
  // Only a mark at the start is dropped; the same three bytes at the end are content and stay.
  EXPECT_EQ(loader.ReadText("b", AssetKind::Global), "{}\xEF\xBB\xBF");
}

TEST_F(AssetLoaderTest, SoundPrefersOggWithinARoot) {
  Put("shipped", "Audio/hit.ogg", "ogg");
  Put("shipped", "Audio/hit.wav", "wav");
  Put("shipped", "Audio/step.wav", "wav");
  const AssetLoader loader({Root("shipped")});
  EXPECT_EQ(loader.ReadText("Audio/hit", AssetKind::Sound), "ogg");
  EXPECT_EQ(loader.ResolveFile("Audio/step", AssetKind::Sound), Root("shipped") + "/Audio/step.wav");
  // hit has two files but is listed once, because the list holds asset paths without suffixes.
  EXPECT_EQ(loader.ListAll("Audio", AssetKind::Sound), (std::vector<std::string>{"Audio/hit", "Audio/step"}));
}

TEST_F(AssetLoaderTest, RefusesPathsThatCouldLeaveTheRoots) {
  Put("shipped", "a..b.png", "dots inside a name are fine");
  const AssetLoader loader({Root("shipped")});
  // Dots are refused as a whole segment, not wherever they appear in a name.
  EXPECT_TRUE(loader.Exists("a..b", AssetKind::Sprite));

  // The entries cover an empty path, absolute and drive paths, a backslash, dot segments at the
  // start, middle and end, and empty segments. The last one needs its length given, because a
  // string_view made from the literal alone would stop at the NUL and be the valid path "a".
  const std::string_view kBad[] = {"",          "/etc/passwd", "C:/Windows", "c:x", "Sprites\\hero",
                                   "../secret", "a/../b",      "a/..",       "..",  "a//b",
                                   "a/",        "./a",         "a/./b",      ".",   std::string_view("a\0b", 3)};
  for (std::string_view path : kBad) {
    SCOPED_TRACE(fmt::format("\"{}\"", path));
    EXPECT_THROW(loader.Exists(path, AssetKind::Sprite), AssetPathError);
    EXPECT_THROW(loader.ReadText(path, AssetKind::Sprite), AssetPathError);
    EXPECT_THROW(loader.ReadBytes(path, AssetKind::Sprite), AssetPathError);
    EXPECT_THROW(loader.ResolveFile(path, AssetKind::Sprite), AssetPathError);
    // For ListAll an empty path is valid and means the whole root.
    if (!path.empty()) {
      EXPECT_THROW(loader.ListAll(path, AssetKind::Sprite), AssetPathError);
    }
    try {
      loader.ReadText(path, AssetKind::Sprite);
    } catch (const AssetPathError& error) {
      EXPECT_EQ(error.Path(), path);
      // A NUL is shown in the message as \x00, so the raw path would not be found there.
      if (path.find('\0') == std::string_view::npos) {
        EXPECT_NE(std::string(error.what()).find(fmt::format("\"{}\"", path)), std::string::npos) << error.what();
      }
    }
  }
}

TEST_F(AssetLoaderTest, PathErrorsNameThePathAndTheProblem) {
  // This root is never created, so the errors come from the path's text and not from the disk.
  const AssetLoader loader({Root("shipped")});
  const struct {
    std::string_view path;
    std::string_view message;
  } cases[] = {
      {"Story/../../etc", "asset path \"Story/../../etc\": has a '..' segment"},
      {"/abs", "asset path \"/abs\": is absolute"},
      {"a\\b", "asset path \"a\\b\": contains a backslash"},
      {std::string_view("a\0b", 3), "asset path \"a\\x00b\": contains a NUL character"},
  };
  for (const auto& entry : cases) {
    try {
      loader.ReadBytes(entry.path, AssetKind::Sound);
      ADD_FAILURE() << entry.message;
    } catch (const AssetPathError& error) {
      EXPECT_EQ(std::string_view(error.what()), entry.message);
    }
  }
}

TEST_F(AssetLoaderTest, ListsAFolderTreeInByteOrderOfFilePaths) {
  const std::string_view kFiles[] = {
      "M/slime.element.json", "M/Monsters/bat.element.json", "M/Z.element.json",    "M/a.element.json",
      "M/a-b.element.json",   "M/a/b.element.json",          "M/绿色.element.json", "M/deep/er/still.element.json",
  };
  for (std::string_view file : kFiles) Put("shipped", file, "{}");
  Put("shipped", "M/readme.txt", "not a record");
  Put("shipped", "M/slime.png", "another kind");
  // Removing the suffix would leave an empty name, so this file must not be listed.
  Put("shipped", "M/.element.json", "a suffix without a name");
  Put("shipped", "M/x.element.json.bak", "not the suffix");
  // Shares the leading letter with M, so comparing plain text prefixes without the slash would
  // list it wrongly.
  Put("shipped", "Mx/outside.element.json", "a sibling folder with a longer name");
  Put("shipped", "top.element.json", "above the folder");
  // A folder with a matching suffix is not an asset and must not appear in the list.
  std::filesystem::create_directories(Root("shipped") + "/M/folder.element.json");
  const AssetLoader loader({Root("shipped")});

  // '-' < '.' < '/' < letters, and UTF-8 bytes above ASCII: "a-b" comes before "a".
  const std::vector<std::string> expected = {"M/Monsters/bat",  "M/Z",     "M/a-b", "M/a", "M/a/b",
                                             "M/deep/er/still", "M/slime", "M/绿色"};
  EXPECT_EQ(loader.ListAll("M", AssetKind::Element), expected);
  // Results stay relative to the root, not to the listed folder, so they can be passed straight
  // back to the loader.
  EXPECT_EQ(loader.ListAll("M/deep", AssetKind::Element), (std::vector<std::string>{"M/deep/er/still"}));
  EXPECT_EQ(loader.ListAll("M", AssetKind::Sprite), (std::vector<std::string>{"M/slime"}));
  EXPECT_TRUE(loader.ListAll("Missing", AssetKind::Element).empty());

  std::vector<std::string> everything = loader.ListAll("", AssetKind::Element);
  // The whole root adds two elements outside M, Mx/outside and top, to the eight above. "top"
  // comes last because 't' is greater than 'M'.
  EXPECT_EQ(everything.size(), expected.size() + 2);
  EXPECT_EQ(everything.back(), "top");
  for (const std::string& path : everything) EXPECT_TRUE(loader.Exists(path, AssetKind::Element));
}

TEST_F(AssetLoaderTest, EarlierRootsShadowLaterOnes) {
  Put("mods", "ModsConfig/Base/MapElement/slime.element.json", "modded slime");
  Put("mods", "ModsConfig/Base/MapElement/extra.element.json", "new");
  Put("mods", "Audio/hit.wav", "modded wav");
  Put("shipped", "ModsConfig/Base/MapElement/slime.element.json", "shipped slime");
  Put("shipped", "ModsConfig/Base/MapElement/bat.element.json", "shipped bat");
  Put("shipped", "Audio/hit.ogg", "shipped ogg");

  // The trailing slash checks that a root may be given with one.
  AssetLoader loader({Root("mods") + "/"});
  // AddRoot appends, so the shipped folder is asked after the mods folder.
  loader.AddRoot(Root("shipped"));
  ASSERT_EQ(loader.Roots().size(), 2u);

  EXPECT_EQ(loader.ReadText("ModsConfig/Base/MapElement/slime", AssetKind::Element), "modded slime");
  EXPECT_EQ(loader.ReadText("ModsConfig/Base/MapElement/bat", AssetKind::Element), "shipped bat");
  EXPECT_EQ(loader.ReadText("Audio/hit", AssetKind::Sound), "modded wav") << "the root decides before the suffix";
  // The lists of both roots are merged and sorted as one: bat comes from shipped, extra from mods,
  // and slime, present in both, appears once.
  EXPECT_EQ(loader.ListAll("ModsConfig/Base", AssetKind::Element),
            (std::vector<std::string>{"ModsConfig/Base/MapElement/bat", "ModsConfig/Base/MapElement/extra",
                                      "ModsConfig/Base/MapElement/slime"}));
  // hit.wav and hit.ogg lie in different roots but share one asset path, so they make one entry.
  EXPECT_EQ(loader.ListAll("Audio", AssetKind::Sound), (std::vector<std::string>{"Audio/hit"}));
}

}  // namespace
}  // namespace platform
