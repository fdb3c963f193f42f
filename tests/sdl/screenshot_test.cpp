// SPDX-License-Identifier: MIT
// Pictures saved from the window: nearest-pixel blow-ups, their names and their folder.
#include "platform/sdl/screenshot.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace platform::sdl;

// The four colours have each channel either empty or full, so the expected bytes do not depend on
// how the bits are widened. That rule has its own test below.
TEST(Screenshot, EachFramePixelBecomesAScaleByScaleSquareOfItsOwnColour) {
  // 2 x 2 frame: red, green / blue, white, in 5-6-5.
  const uint16_t pixels[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  for (int scale : {1, 3, 4}) {
    const std::vector<uint8_t> rgb = ScaledRgb(pixels, 2, 2, scale);
    const int width = 2 * scale;
    // The frame is square, so width serves as the height too. Scale 3 gives 6 * 6 pixels of 3
    // bytes, 108 in all.
    ASSERT_EQ(rgb.size(), static_cast<size_t>(width * width * 3)) << scale;
    const uint8_t expected[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int y = 0; y < width; ++y) {
      for (int x = 0; x < width; ++x) {
        // Integer division leads back from a blown-up pixel to its source. At scale 3, (4, 2)
        // gives row 0 and column 1, which is entry 1, green.
        const uint8_t* want = expected[(y / scale) * 2 + x / scale];
        const uint8_t* got = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        ASSERT_EQ(std::vector<uint8_t>(got, got + 3), std::vector<uint8_t>(want, want + 3))
            << "scale " << scale << " at " << x << "," << y;
      }
    }
  }
  // A scale of 0 yields an empty buffer, so callers can tell that there is no picture.
  EXPECT_TRUE(ScaledRgb(pixels, 2, 2, 0).empty());
}

// The top bits are repeated in the low end: 16 becomes 128 + 4 = 0x84, and blue 1 becomes 8 with
// nothing to repeat. That way 0 stays 0 and 31 becomes 248 + 7 = 255, which a bare shift would
// miss.
TEST(Screenshot, ChannelsWidenSoThatTheirTopAndBottomStayPut) {
  // 5 bits 0b10000 widens to 0b10000100, 6 bits 0b100000 to 0b10000010.
  const uint16_t pixel = (16 << 11) | (32 << 5) | 1;
  const std::vector<uint8_t> rgb = ScaledRgb(&pixel, 1, 1, 1);
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0x84, 0x82, 0x08}));
}

TEST(Screenshot, TheNameTellsTheMomentToTheSecond) {
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so month 2 is March and must come out as 03.
  // The one-digit values check the padding with zeros.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 3;
  EXPECT_EQ(ScreenshotName(when), "korvane-20240307-090503.png");
}

TEST(Screenshot, UserDirsNameThePicturesFolderInTheirOwnNotation) {
  struct Case {
    std::string text;
    std::optional<std::string> expected;
  };
  // The cases settle that leading blanks and a CRLF ending are accepted, that $HOME is replaced by
  // the given home, and that the last of several assignments wins.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Bilder\"\r\n",
       "/home/ann/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
      {"XDG_PICTURES_DIR=\"relative/dir\"\n", std::nullopt},  // not allowed by the format
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},    // unquoted
      {"#XDG_PICTURES_DIR=\"$HOME/Old\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ann/B"},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PicturesDirFromUserDirs(c.text, "/home/ann"), c.expected) << c.text;
  }
}

class PicturesFolderTest : public ::testing::Test {
 protected:
  // The lookup reads the test's own map and answers nullptr for an unset name, as getenv does, so
  // the process environment is left alone.
  std::string Folder() {
    return PicturesFolder([this](const char* name) -> const char* {
      auto found = env.find(name);
      return found == env.end() ? nullptr : found->second.c_str();
    });
  }

  // Members are initialised in the order written, so temp must stay above home, which takes its
  // path.
  korvane_test::TempFolder temp;
  std::string home = temp.Path();
  std::map<std::string, std::string> env;
};

// Each step adds a source that outranks the earlier ones and leaves those in place, so a wrong
// order of precedence would return an older answer.
TEST_F(PicturesFolderTest, TheEnvironmentComesFirstThenUserDirsThenPicturesInHome) {
  env["HOME"] = home;
  EXPECT_EQ(Folder(), home + "/Pictures");

  std::filesystem::create_directories(home + "/.config");
  // The unnamed stream closes at the end of the statement, so the text is in the file before
  // Folder reads it.
  std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
  EXPECT_EQ(Folder(), home + "/Fotos");

  std::filesystem::create_directories(home + "/elsewhere");
  std::ofstream(home + "/elsewhere/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Shots\"\n";
  env["XDG_CONFIG_HOME"] = home + "/elsewhere";
  EXPECT_EQ(Folder(), home + "/Shots");

  env["XDG_PICTURES_DIR"] = "/tmp/given";
  EXPECT_EQ(Folder(), "/tmp/given");

  env.clear();
  EXPECT_EQ(Folder(), "");  // no home to start from
}

// Numbering starts at 2 and goes in front of the extension. Each file made here takes one more
// name, and the search moves on to the first free one.
TEST_F(PicturesFolderTest, APictureOfANameTakenAlreadyGetsTheNextNumber) {
  const std::string name = "korvane-20240307-090503.png";
  EXPECT_EQ(FreeScreenshotPath(home, name), home + "/" + name);
  std::ofstream(home + "/" + name) << "first";
  EXPECT_EQ(FreeScreenshotPath(home, name), home + "/korvane-20240307-090503-2.png");
  std::ofstream(home + "/korvane-20240307-090503-2.png") << "second";
  // std::filesystem::exists follows links and would report this name as free, but writing there
  // would go through the link to its target.
  std::filesystem::create_symlink(home + "/nowhere", home + "/korvane-20240307-090503-3.png");
  EXPECT_EQ(FreeScreenshotPath(home, name), home + "/korvane-20240307-090503-4.png")
      << "a dangling link is taken too";
  EXPECT_EQ(FreeScreenshotPath(home, "shot"), home + "/shot") << "a name without an extension";
  std::ofstream(home + "/shot") << "x";
  EXPECT_EQ(FreeScreenshotPath(home, "shot"), home + "/shot-2");
}

TEST_F(PicturesFolderTest, ASavedPictureMakesItsFolderAndReadsBackAtItsScale) {
  std::vector<uint16_t> frame(240 * 320, 0x001F);
  frame[0] = 0xF800;
  const std::string path = home + "/made/for/it/shot.png";
  // None of the three nested folders has been made, so the call has to create them itself.
  ASSERT_TRUE(WriteScreenshot(path, frame.data(), 240, 320, 3));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
  EXPECT_EQ(image.width, 720u);
  EXPECT_EQ(image.height, 960u);
  // The format must be set between the two read calls: PNG_IMAGE_SIZE depends on it, and libpng
  // converts the pixels to it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  auto at = [&](int x, int y) {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * 720 + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  // The red pixel covers 0 to 2 in both directions; 3 is the first blue one, to the right and
  // below.
  EXPECT_EQ(at(0, 0), 0xFF0000);
  EXPECT_EQ(at(2, 2), 0xFF0000);
  EXPECT_EQ(at(3, 0), 0x0000FF);
  EXPECT_EQ(at(0, 3), 0x0000FF);

  // Folders cannot be made under /proc, so this write must fail, and the failure has to come back
  // as false.
  EXPECT_FALSE(WriteScreenshot("/proc/no-such/shot.png", frame.data(), 240, 320, 1));
}

}  // namespace
