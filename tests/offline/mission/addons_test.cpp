// Add-on missions: the .mif and resource readers on a table of good and
// hostile fixtures, the scan of a real folder (70 files, case, directories,
// bad add-ons left out) and its sort, the add-on article's resources, the
// small path and text helpers, and the readers fed every truncation and
// seeded mutations.
#include "offline/mission/addons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Joins the nine header lines in the order the reader takes them (name, title, block path, point
// path, sky, flags "3", resource path, two pictures), then two lines of briefing text. The last
// line has no line end, so a good file also covers text that runs to the end of the input. `nl`
// ends every line, so one argument turns the whole file into CR LF.
std::string Mif(const std::string& name, const std::string& title, const std::string& block,
                const std::string& points, const std::string& sky = "2",
                const std::string& resource = "!", const std::string& nl = "\n") {
    return name + nl + title + nl + block + nl + points + nl + sky + nl + "3" + nl + resource + nl +
           "addon/p1.jpg" + nl + "!" + nl + "Text line one." + nl + "Two.";
}

// Returns null when the file is accepted and the error text when it is refused. The length is
// passed separately, so the reader has to keep to `size`.
const char* Decode(const std::string& text, AddonMission& m) {
    return DecodeMif(reinterpret_cast<const uint8_t*>(text.data()), text.size(), m);
}

// Each row changes one thing in an otherwise good file, so a refusal can be put down to that
// change. A refusal covers the whole file: one bad path, number or length is enough, and nothing
// is cut to fit.
TEST(Addons, MifFieldsAndHostilePaths) {
    struct Case {
        const char* what;
        std::string file;
        bool good;
        const char* blockPath;  // when good
    };
    const std::string good = Mif("My add-on", "A title", "addon/m/temp.bd1", "addon/m/m.pd1");
    // The rows fix the limits from both sides where they can: a title of 127 characters is
    // accepted and one of 200 refused. The long block path is 99 + 4 = 103 characters. Sky -1 and
    // 6 both fail, which leaves 0 to 5. The five-line file stops before its flags line.
    const Case cases[] = {
        {"good", good, true, "addon/m/temp.bd1"},
        {"CR LF",
         Mif("My add-on", "A title", "addon/m/temp.bd1", "addon/m/m.pd1", "2", "!", "\r\n"), true,
         "addon/m/temp.bd1"},
        {"backslashes", Mif("n", "t", "addon\\m\\temp.bd1", "addon\\m\\m.pd1"), true,
         "addon/m/temp.bd1"},
        {"a bare file name", Mif("n", "t", "temp.bd1", "m.pd1"), true, "temp.bd1"},
        {"absolute path", Mif("n", "t", "/etc/temp.bd1", "addon/m.pd1"), false, ""},
        {"absolute with backslash", Mif("n", "t", "\\etc\\temp.bd1", "addon/m.pd1"), false, ""},
        {"drive letter", Mif("n", "t", "C:\\maps\\temp.bd1", "addon/m.pd1"), false, ""},
        {"parent folder", Mif("n", "t", "addon/../../temp.bd1", "addon/m.pd1"), false, ""},
        {"parent in the point path", Mif("n", "t", "a.bd1", "..\\m.pd1"), false, ""},
        {"parent in the resource path", Mif("n", "t", "a.bd1", "m.pd1", "1", "../r.txt"), false,
         ""},
        {"a 200-character title", Mif("n", std::string(200, 't'), "a.bd1", "m.pd1"), false, ""},
        {"a 127-character title fits", Mif("n", std::string(127, 't'), "a.bd1", "m.pd1"), true,
         "a.bd1"},
        {"a 32-character name", Mif(std::string(32, 'n'), "t", "a.bd1", "m.pd1"), false, ""},
        {"an empty name", Mif("", "t", "a.bd1", "m.pd1"), false, ""},
        {"block path over the loader's limit",
         Mif("n", "t", std::string(99, 'b') + ".bd1", "m.pd1"), false, ""},
        {"sky 6", Mif("n", "t", "a.bd1", "m.pd1", "6"), false, ""},
        {"sky -1", Mif("n", "t", "a.bd1", "m.pd1", "-1"), false, ""},
        {"sky not a number", Mif("n", "t", "a.bd1", "m.pd1", "x"), false, ""},
        {"a resource path of 300", Mif("n", "t", "a.bd1", "m.pd1", "1", std::string(300, 'r')),
         false, ""},
        {"five lines only", "n\nt\na.bd1\nm.pd1\n1\n", false, ""},
    };
    // One record serves all rows, so a good row that follows a refused one, such as the
    // 127-character title after the 200-character one, also shows that the refusal left nothing
    // behind that spoils the next decode.
    auto m = std::make_unique<AddonMission>();
    for (const Case& c : cases) {
        const char* error = Decode(c.file, *m);
        EXPECT_EQ(error == nullptr, c.good) << c.what << ": " << (error ? error : "");
        if (c.good) {
            EXPECT_STREQ(m->blockPath, c.blockPath) << c.what;
        }
    }
    // The loop ended on a refused file, so the record is filled again before its fields are read.
    // ASSERT stops the test here, since the fields mean nothing after a refusal.
    ASSERT_EQ(
        Decode(Mif("My add-on", "A title", "addon/m/temp.bd1", "addon/m/m.pd1", "2", "!", "\r\n"),
               *m),
        nullptr);
    EXPECT_STREQ(m->listName, "My add-on");
    EXPECT_STREQ(m->title, "A title");
    EXPECT_STREQ(m->pointPath, "addon/m/m.pd1");
    EXPECT_EQ(m->sky, 2);
    EXPECT_EQ(m->flags, 3);
    // A "!" line stands for no file and is stored as an empty string, here and for the second
    // picture.
    EXPECT_STREQ(m->resourcePath, "");
    EXPECT_STREQ(m->picture1, "addon/p1.jpg");
    EXPECT_STREQ(m->picture2, "");
    // The CR LF inside the text comes out as a single LF, and none is added after the last line.
    EXPECT_STREQ(m->briefingText, "Text line one.\nTwo.");
}

// Gives each test a fresh folder of its own, so the number of files and their scan order depend
// only on what that test writes.
class AddonFolder : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so they must stay at the end and `dir` must be
        // a string it can write to. Afterwards `dir` holds the real name, without a slash at the
        // end.
        dir = (std::filesystem::temp_directory_path() / "kestrane_addon_XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps LF and CR LF as given. The temporary stream closes at the end of the
        // statement, so the file is complete before a scan opens it.
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    // Runs the scan and then the sort, and returns the list names in their final order. What both
    // print to stderr is kept in `stderrText`, which each call replaces.
    std::vector<std::string> Scan(AddonList& list) {
        ::testing::internal::CaptureStderr();
        ScanAddonMissions(list, dir.c_str());
        SortAddonMissions(list);
        stderrText = ::testing::internal::GetCapturedStderr();
        std::vector<std::string> names;
        for (int i = 0; i < list.count; ++i)
            names.push_back(list.names[i]);
        return names;
    }
    std::string stderrText;
};

TEST_F(AddonFolder, SeventyFilesKeepTheFirst64ByFileName) {
    // The files are created from 69 down to 0, so a scan that kept the first 64 in creation order
    // would keep the wrong ones.
    for (int i = 69; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "m%02d.mif", i);
        // The list name has no leading zero while the file name has one, so the two orders differ:
        // m02 comes before m10, but n10 before n2.
        Write(name, Mif("n" + std::to_string(i), "t", "a.bd1", "m.pd1"));
    }
    auto list = std::make_unique<AddonList>();
    const std::vector<std::string> names = Scan(*list);
    ASSERT_EQ(list->count, 64);
    // Sorted by list name afterwards: n0, n1, n10, n11, ...
    EXPECT_EQ(names.front(), "n0");
    EXPECT_EQ(names.back(), "n9");
    // n9 would come last with any of the six highest files in the list too, so every number is
    // checked to be at most 63.
    for (const std::string& n : names)
        EXPECT_LT(std::stoi(n.substr(1)), 64) << n;
    // The sort has to move each path along with its name: n0 was read from m00.mif.
    EXPECT_EQ(std::string(list->paths[0]), dir + "/m00.mif");
}

TEST_F(AddonFolder, MixedCaseNamesSortAndBadAddonsAreLeftOut) {
    Write("f1.mif", Mif("b", "t", "a.bd1", "m.pd1"));
    Write("f2.mif", Mif("A", "t", "a.bd1", "m.pd1"));
    // This file and the next show that the extension matches in any case.
    Write("f3.MIF", Mif("a", "t", "a.bd1", "m.pd1"));
    Write("f4.Mif", Mif("\x83\x41sjis", "t", "a.bd1", "m.pd1"));
    Write("f5.mif", Mif("ab", "t", "a.bd1", "m.pd1"));
    // The text file below has good contents but the wrong extension, and the folder has the right
    // extension but is no file. Only this one is opened and refused, so its name must turn up in
    // stderr.
    Write("bad.mif", Mif("evil", "t", "/etc/passwd", "m.pd1"));
    Write("notes.txt", Mif("txt", "t", "a.bd1", "m.pd1"));
    std::filesystem::create_directory(dir + "/folder.mif");
    auto list = std::make_unique<AddonList>();
    const std::vector<std::string> names = Scan(*list);
    // A and a fold alike and keep their scan order (f2 before f3); a prefix
    // sorts first; a double-byte name before everything.
    EXPECT_EQ(names, (std::vector<std::string>{"\x83\x41sjis", "A", "a", "ab", "b"}));
    EXPECT_NE(stderrText.find("bad.mif"), std::string::npos);
    EXPECT_EQ(stderrText.find("f1.mif"), std::string::npos);
    // No folder at all: an empty list.
    ScanAddonMissions(*list, (dir + "/none").c_str());
    // The list still held five entries from the scan above, so zero shows that a scan resets the
    // count even when the folder cannot be opened.
    EXPECT_EQ(list->count, 0);
}

TEST_F(AddonFolder, ResourcesFillTheAddonArticleRow) {
    GfxDevice* device = CreateNullDevice();
    TextureTable textures;
    auto meshes = std::make_unique<MeshTable>();
    meshes->slotCount = MeshSlotCountOffline;
    SoundLibrary sound;
    ConfigData config;
    SetDefaultConfig(config);
    config.sound = 0;
    AddonArticleRows rows;
    AddonAssets assets{*device, textures, *meshes, sound, config, rows};
    // Before any load, the other rows already match the offline table; only the add-on row is
    // filled in later.
    EXPECT_EQ(rows.table.rows[ArticleBox].hp, OfflineArticleTable().rows[ArticleBox].hp);

    // The lines are model, texture, size, hit points, sound and lift. The test writes no m.x,
    // t.jpg or s.wav, so the numbers must reach the row without those files.
    Write("good.txt", "m.x\r\nt.jpg\r\n40\r\n90\r\ns.wav\r\n7\r\n");
    Write("bad.txt", "m.x\nt.jpg\n40\n200\ns.wav\n7\n");
    struct Case {
        const char* what;
        std::string file;
        int size, hp, lift;
    };
    // The good file comes first on purpose: the refused one after it must turn 40, 90 and 7 back
    // into zeros, not leave the last add-on's values in place.
    const Case cases[] = {
        {"good", dir + "/good.txt", 40, 90, 7},
        {"hit points above a signed byte", dir + "/bad.txt", 0, 0, 0},
        {"missing", dir + "/none.txt", 0, 0, 0},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        LoadAddonResources(assets, c.file.c_str());
        ::testing::internal::GetCapturedStderr();
        const ArticleSpec& row = rows.table.rows[ArticleAddon];
        EXPECT_EQ(row.sizeCm, c.size) << c.what;
        EXPECT_EQ(row.hp, c.hp) << c.what;
        EXPECT_EQ(row.lift, c.lift) << c.what;
        EXPECT_EQ(row.mesh, AddonMeshSlot);
    }
    // Meshes and textures are released through the device, so it has to be destroyed last.
    ReleaseMeshes(*device, *meshes);
    for (int s = 0; s < TextureSlotCapacity; ++s)
        ReleaseTextureSlot(textures, *device, s);
    DestroyDevice(device);
}

TEST(Addons, PathAndTextHelpers) {
    struct Split {
        const char* path;
        const char* folder;
        const char* file;
    };
    // The split is at the last separator of either kind, which belongs to neither part. Without
    // one the folder is empty; with one at the end the file is.
    for (const Split& s :
         {Split{"maps\\x\\temp.bd1", "maps\\x", "temp.bd1"}, Split{"temp.bd1", "", "temp.bd1"},
          Split{"", "", ""}, Split{"addon/m/m.pd1", "addon/m", "m.pd1"}, Split{"a\\", "a", ""}}) {
        // The "?" shows up in the comparison if an output is left unwritten.
        std::string folder = "?", file = "?";
        SplitPath(s.path, &folder, &file);
        EXPECT_EQ(folder, s.folder) << s.path;
        EXPECT_EQ(file, s.file) << s.path;
        SplitPath(s.path, nullptr, nullptr);
    }
    struct Strip {
        const char* in;
        const char* out;
    };
    // Only one LF at the end goes: a CR before it stays, and so does a second LF.
    for (const Strip& s :
         {Strip{"ab\r\n", "ab\r"}, Strip{"ab", "ab"}, Strip{"", ""}, Strip{"\n\n", "\n"}}) {
        char text[8];
        std::snprintf(text, sizeof text, "%s", s.in);
        StripNewline(text);
        EXPECT_STREQ(text, s.out);
    }
    struct Compare {
        const char *a, *b;
        int result;
    };
    // 0 is equal, 1 means the first sorts earlier, 2 later. "[" (0x5B) before "a" (0x61) shows
    // folding to lower case, as "A" (0x41) would come before it. Bytes count as signed, so 0x83 is
    // -125 and sorts even before the end of a shorter string.
    for (const Compare& c : {Compare{"a", "A", 0}, Compare{"A", "b", 1}, Compare{"b", "A", 2},
                             Compare{"ab", "abc", 1}, Compare{"ab", "ab\x83", 2},
                             Compare{"\x83\x41", "a", 1}, Compare{"[", "a", 1}, Compare{"", "", 0}})
        EXPECT_EQ(CompareNoCase(c.a, c.b), c.result) << c.a << " " << c.b;
    char out[16];
    EXPECT_TRUE(AddonFilePath("a\\b.x", out, sizeof out));
    EXPECT_STREQ(out, "a/b.x");
    EXPECT_TRUE(AddonFilePath("a..b/c", out, sizeof out));  // ".." only as a whole part
    EXPECT_FALSE(AddonFilePath("a/..", out, sizeof out));
    EXPECT_FALSE(AddonFilePath("", out, sizeof out));
    // Sixteen characters need seventeen bytes with the terminator, so the path is refused, not
    // cut.
    EXPECT_FALSE(AddonFilePath("0123456789abcdef", out, sizeof out));
}

TEST(Addons, MalformedMifAndResourceFilesTruncatedAndMutated) {
    const std::string mif = Mif("Name", std::string(100, 't'), "addon\\m\\temp.bd1",
                                "addon/m/m.pd1", "3", "addon/r.txt", "\r\n") +
                            std::string(900, 'x');
    const std::string res = "m.x\r\nt.jpg\r\n40\r\n90\r\ns.wav\r\n7\r\n";
    auto m = std::make_unique<AddonMission>();
    auto r = std::make_unique<AddonResources>();
    std::mt19937 random(11);
    // Acceptance is not required here; what counts is that anything accepted keeps its limits.
    // Both readers get the bytes of both fixtures, so each also meets the other's format.
    auto check = [&](const std::string& bytes) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        if (!DecodeMif(p, bytes.size(), *m)) {
            EXPECT_LT(m->sky, 6);
            EXPECT_GE(m->sky, 0);
            EXPECT_LT(std::strlen(m->briefingText), AddonTextSize);
            EXPECT_EQ(std::string(m->blockPath).find(".."), std::string::npos);
        }
        if (!DecodeAddonResources(p, bytes.size(), *r)) {
            EXPECT_GE(r->hp, 1);
            EXPECT_LE(r->hp, 127);
        }
    };
    for (const std::string& fixture : {mif, res}) {
        // `<=` takes in both the empty input and the whole fixture.
        for (std::size_t cut = 0; cut <= fixture.size(); ++cut)
            check(fixture.substr(0, cut));
        for (int round = 0; round < 400; ++round) {
            // Each round starts from the untouched fixture, so at most three bytes differ; the
            // fixed seed repeats the same changes on every run.
            std::string bytes = fixture;
            for (int k = 0; k < 3; ++k)
                bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
            check(bytes);
        }
    }
    // The untouched fixtures are good.
    EXPECT_EQ(DecodeMif(reinterpret_cast<const uint8_t*>(mif.data()), mif.size(), *m), nullptr);
    EXPECT_EQ(DecodeAddonResources(reinterpret_cast<const uint8_t*>(res.data()), res.size(), *r),
              nullptr);
}

}  // namespace
