// SPDX-License-Identifier: MIT
#include "screens/scene_assets.h"

#include "game/match_state.h"
#include "game/shell_calls.h"
#include "package/program_package.h"
#include "platform/make_or_null.h"
#include "render/back_buffer.h"
#include "render/render_context.h"
#include "screens/package_entries.h"
#include "screens/selection_screen.h"

namespace screens {

using render::SpriteSetRow;

// Listed in the same theme order as kThumbNames. PaintFirstBackground takes entry 0, so reordering
// the list changes the picture drawn while the rest is still loading.
const std::array<const char*, kColumns> BackgroundFiles = {"Sky.jpg", "Ocean.jpg", "Sand.jpg"};

SceneAssets sceneAssets;

namespace {

// The table is searched during compilation. A name it lacks would mean reading through a null
// pointer in a constant expression, which is a compile error and not a crash at start-up.
constexpr uint16_t kScoreImageWidth = FindPackageEntry("Score.png")->width;
constexpr uint16_t kDigitWidth = 17;
constexpr uint16_t kDigitHeight = 25;
// Left edge of each digit in the score strip. The steps are uneven and smaller than kDigitWidth in
// places, so they can't be computed as digit * width: digit 0 covers columns 0 to 16 and digit 1
// covers 14 to 30, sharing three columns, while digit 3 starts at 46, clear of digit 2, which ends
// at 44.
constexpr std::array<uint16_t, kDigits> kDigitX = {0, 14, 28, 46};
constexpr uint16_t kWordsImageWidth = FindPackageEntry("Words.png")->width;
constexpr uint16_t kCloseButtonMargin = 5;
constexpr int32_t kCloseButtonY = 4;

// A sprite set's row for the named picture: its size as the package table gives it, cut into
// frames from its top left corner. A name the table lacks does not compile.
constexpr SpriteSetRow RowOf(const char* name, uint16_t frameWidth, uint16_t frameHeight,
                             uint16_t frameCount = 1) {
  const PackageEntryNeed& entry = *FindPackageEntry(name);
  return {entry.width, entry.height, 0, 0, frameWidth, frameHeight, frameCount};
}

// The row of a picture shown whole.
constexpr SpriteSetRow WholeRowOf(const char* name) {
  const PackageEntryNeed& entry = *FindPackageEntry(name);
  return RowOf(name, entry.width, entry.height);
}

// Click handler of the close button. It ignores where the click fell and goes through the
// shellCalls table, so the way the program closes is decided elsewhere.
int CloseClicked(int32_t, int32_t, uintptr_t, Button*) {
  game::shellCalls.closeProgram();
  return 0;
}

int BackClicked(int32_t, int32_t, uintptr_t, Button*) {
  // False only when the start-up closed the program, after which nothing follows here.
  static_cast<void>(game::NewMatch());
  return 0;
}

// Cuts one digit out of the shared strip as a new sprite. It reads scoreImage and scoreMask from
// sceneAssets, so BuildScore must have filled both first. Each call gives a separate object, which
// lets the two scores own their digits while the pixels exist once.
SpritePtr MakeDigit(uint16_t srcX) {
  // Each digit looks through the mask under its own rectangle of the strip.
  return render::MakeSprite(sceneAssets.scoreImage.get(), sceneAssets.scoreMask.get(),
                            render::BackBuffer, render::DirtyMap, DisplayWidth(), DisplayHeight(),
                            0, srcX, kDigitWidth, kDigitHeight, kScoreImageWidth,
                            render::kSameAsSource, render::kSameAsSource);
}

// Cuts one label out of the words picture, which must already be loaded. The parameters come as x,
// y but MakeSprite takes the source row before the column, so they are passed on as y, x. All are
// uint16_t, so the compiler would not notice a swap.
SpritePtr MakeWordsPart(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  return render::MakeSprite(sceneAssets.wordsImage.get(), sceneAssets.wordsMask.get(),
                            render::BackBuffer, render::DirtyMap, DisplayWidth(), DisplayHeight(),
                            y, x, width, height, kWordsImageWidth, render::kSameAsSource,
                            render::kSameAsSource);
}

// Draws the first background before the other pictures are decoded, using the background slots
// only for the length of this call. On failure it returns 2 and leaves in the slots whatever was
// made so far.
int PaintFirstBackground(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  a.backgroundImage = LoadPicture(dc, BackgroundFiles[0], DisplayWidth(), DisplayHeight(), 0);
  // Two different failures: a null image means no memory for the object, while an object without
  // pixels means the picture could not be decoded.
  if (a.backgroundImage == nullptr || a.backgroundImage->DisplayPixels() == nullptr) return 2;
  a.backgroundSprite = MakeWholeSprite(a.backgroundImage.get(), nullptr);
  if (a.backgroundSprite == nullptr) return 2;
  a.backgroundSprite->Draw(0, 0, 0);
  // The sprite was made on the image, so it goes first. Both slots are empty again afterwards.
  a.backgroundSprite.reset();
  a.backgroundImage.reset();
  return 0;
}

// Builds eight digit sprites on one strip and one mask. The sprite set call decodes both pictures
// and yields digit 0 of the first score; the other seven come from MakeDigit, which depends on
// that call having succeeded.
int BuildScore(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  const char* names[] = {"Score.png"};
  const char* maskNames[] = {"Score_Alpha.png"};
  // The frame is one digit and not the whole strip, so the set's sprite shows just the digit at
  // the top left.
  constexpr SpriteSetRow rows[] = {RowOf("Score.png", kDigitWidth, kDigitHeight)};
  AnimatedSpritePtr first;
  int result = render::BuildSpriteSet(dc, 1, &a.scoreImage, &a.scoreMask, &first, names, maskNames,
                                      rows, nullptr, nullptr);
  // BuildSpriteSet writes to an AnimatedSpritePtr, but the slot is a SpritePtr, hence the local
  // and the move.
  a.scoreDigitsOne[0] = std::move(first);
  if (result != 0) return result;
  // Starts at 1 because entry 0 came from the sprite set; the second score below has no such entry
  // and starts at 0.
  for (int digit = 1; digit < kDigits; ++digit) {
    a.scoreDigitsOne[digit] = MakeDigit(kDigitX[digit]);
    if (a.scoreDigitsOne[digit] == nullptr) return 2;
  }
  for (int digit = 0; digit < kDigits; ++digit) {
    a.scoreDigitsTwo[digit] = MakeDigit(kDigitX[digit]);
    if (a.scoreDigitsTwo[digit] == nullptr) return 2;
  }
  return 0;
}

// The pictures of the selection screen's choices, a group to a row, in the order they are built.
constexpr const char* kThumbNames[] = {"Sky_thumb.jpg", "Ocean_thumb.jpg", "Sand_thumb.jpg"};
constexpr SpriteSetRow kThumbRows[] = {WholeRowOf("Sky_thumb.jpg"), WholeRowOf("Ocean_thumb.jpg"),
                                       WholeRowOf("Sand_thumb.jpg")};
// Entry i of the names, mask names and rows describes one picture, and i is also the theme's
// column. The lists must be reordered together, or a picture gets another one's mask or frame
// count.
constexpr const char* kMarkOneNames[] = {"X_Spinning.png", "Starfish.png", "Scorpion.png"};
constexpr const char* kMarkOneMaskNames[] = {"X_Spinning_Alpha.png", "Starfish_Alpha.png",
                                             "Scorpion_Alpha.png"};
// Frame size and count are given by hand, while the sheet size comes from the table. Frame counts
// differ between themes: the first sheet is cut into 10 frames, the other two into 20.
constexpr SpriteSetRow kMarkOneRows[] = {RowOf("X_Spinning.png", 50, 50, 10),
                                         RowOf("Starfish.png", 50, 50, 20),
                                         RowOf("Scorpion.png", 50, 50, 20)};
constexpr const char* kMarkTwoNames[] = {"O_Spinning.png", "Clam.png", "Cactus.png"};
constexpr const char* kMarkTwoMaskNames[] = {"O_Spinning_Alpha.png", "Clam_Alpha.png",
                                             "Cactus_Alpha.png"};
constexpr SpriteSetRow kMarkTwoRows[] = {RowOf("O_Spinning.png", 50, 50, 10),
                                         RowOf("Clam.png", 50, 50, 10),
                                         RowOf("Cactus.png", 50, 50, 20)};
constexpr const char* kSmallOneNames[] = {"Small_X_Spinning.png", "Small_Starfish.png",
                                          "Small_Scorpion.png"};
constexpr const char* kSmallOneMaskNames[] = {
    "Small_X_Spinning_Alpha.png", "Small_Starfish_Alpha.png", "Small_Scorpion_Alpha.png"};
constexpr const char* kSmallTwoNames[] = {"Small_O_Spinning.png", "Small_Clam.png",
                                          "Small_Cactus.png"};
constexpr const char* kSmallTwoMaskNames[] = {"Small_O_Spinning_Alpha.png", "Small_Clam_Alpha.png",
                                              "Small_Cactus_Alpha.png"};
// The small marks of both sides share one size.
constexpr SpriteSetRow kSmallRows[] = {WholeRowOf("Small_X_Spinning.png"),
                                       WholeRowOf("Small_Starfish.png"),
                                       WholeRowOf("Small_Scorpion.png")};
// The mode index is the position in this list. The deselected list keeps the same order, so index
// 1 is Easy in both.
constexpr const char* kModeSelectedNames[] = {"2-Player_Selected.png", "Easy_Selected.png",
                                              "Medium_Selected.png", "Hard_Selected.png"};
constexpr const char* kModeDeselectedNames[] = {"2-Player_Deselected.png", "Easy_Deselected.png",
                                                "Medium_Deselected.png", "Hard_Deselected.png"};
// Selected and deselected mode pictures share one size.
constexpr SpriteSetRow kModeRows[] = {
    WholeRowOf("2-Player_Selected.png"), WholeRowOf("Easy_Selected.png"),
    WholeRowOf("Medium_Selected.png"), WholeRowOf("Hard_Selected.png")};
constexpr const char* kStartNames[] = {"Start.png"};
constexpr const char* kStartMaskNames[] = {"StartA.png"};
constexpr SpriteSetRow kStartRows[] = {WholeRowOf("Start.png")};

// One BuildSpriteSet call as data. The pointers lead to the first element of arrays in sceneAssets
// and own nothing. Nothing here checks lengths, so count must not exceed the shortest array it is
// paired with.
struct ChoiceGroup {
  uint16_t count;
  const char* const* names;
  const char* const* maskNames;  // nullptr: drawn without masks
  const SpriteSetRow* rows;
  DecodedImagePtr* images;
  DecodedImagePtr* masks;
  AnimatedSpritePtr* sprites;
  ButtonPtr* buttons;  // nullptr: shown but not tapped
};

// Builds the groups in table order and stops at the first that fails, passing on its code. Groups
// finished by then stay in their slots.
int BuildChoices(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  const ChoiceGroup groups[] = {
      {kColumns, kThumbNames, nullptr, kThumbRows, a.thumbImages.data(), nullptr,
       a.thumbSprites.data(), a.thumbButtons.data()},
      {kColumns, kMarkOneNames, kMarkOneMaskNames, kMarkOneRows, a.markOneImages.data(),
       a.markOneMasks.data(), a.markOneSprites.data(), a.markOneButtons.data()},
      {kColumns, kMarkTwoNames, kMarkTwoMaskNames, kMarkTwoRows, a.markTwoImages.data(),
       a.markTwoMasks.data(), a.markTwoSprites.data(), a.markTwoButtons.data()},
      {kColumns, kSmallOneNames, kSmallOneMaskNames, kSmallRows, a.smallMarkOneImages.data(),
       a.smallMarkOneMasks.data(), a.smallMarkOneSprites.data(), nullptr},
      {kColumns, kSmallTwoNames, kSmallTwoMaskNames, kSmallRows, a.smallMarkTwoImages.data(),
       a.smallMarkTwoMasks.data(), a.smallMarkTwoSprites.data(), nullptr},
      {kModes, kModeSelectedNames, nullptr, kModeRows, a.modeSelectedImages.data(), nullptr,
       a.modeSelectedSprites.data(), a.modeSelectedButtons.data()},
      {kModes, kModeDeselectedNames, nullptr, kModeRows, a.modeDeselectedImages.data(), nullptr,
       a.modeDeselectedSprites.data(), a.modeDeselectedButtons.data()},
      {1, kStartNames, kStartMaskNames, kStartRows, &a.startImage, &a.startMask, &a.startSprite,
       &a.startButton},
  };
  for (const ChoiceGroup& g : groups) {
    // The tappable choices share one click handler. A group without button slots gets no handler
    // either, as with the small marks.
    const render::ButtonCallback click = g.buttons == nullptr ? nullptr : OnSelectionButton;
    const int result = render::BuildSpriteSet(dc, g.count, g.images, g.masks, g.sprites, g.names,
                                              g.maskNames, g.rows, g.buttons, click);
    if (result != 0) return result;
  }
  return 0;
}

// Builds the title, three labels and three selection frames from just two colour pictures,
// Words.png and Selection.png. In both halves the sprite set call loads the picture, and the plain
// sprites that follow are made on it.
int BuildWordsAndFrames(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  {
    const char* names[] = {"Words.png"};
    const char* maskNames[] = {"Words_Alpha.png"};
    // The title takes only the top 32 rows of the picture; the labels are cut from below it.
    constexpr SpriteSetRow rows[] = {RowOf("Words.png", 196, 32)};
    int result = render::BuildSpriteSet(dc, 1, &a.wordsImage, &a.wordsMask, &a.titleSprite, names,
                                        maskNames, rows, nullptr, nullptr);
    if (result != 0) return result;
    // This label covers columns 93 to 122 and rows 36 to 61. The three label rectangles lie side
    // by side without overlapping: the background label ends at column 53, and the second mark's
    // label runs from 56 to 89.
    a.markOneLabel = MakeWordsPart(93, 36, 30, 26);
    if (a.markOneLabel == nullptr) return 2;
    a.markTwoLabel = MakeWordsPart(56, 37, 34, 25);
    if (a.markTwoLabel == nullptr) return 2;
    a.backgroundLabel = MakeWordsPart(1, 36, 53, 21);
    if (a.backgroundLabel == nullptr) return 2;
  }
  const char* names[] = {"Selection.png"};
  constexpr SpriteSetRow rows[] = {WholeRowOf("Selection.png")};
  int result = render::BuildSpriteSet(dc, 1, &a.selectionImage, nullptr, &a.markOneFrame, names,
                                      nullptr, rows, nullptr, nullptr);
  // Must come before the next two sprites, since MakeWholeSprite reads the size from
  // selectionImage without a null check.
  if (result != 0) return result;
  a.markTwoFrame = MakeWholeSprite(a.selectionImage.get(), nullptr);
  if (a.markTwoFrame == nullptr) return 2;
  a.backgroundFrame = MakeWholeSprite(a.selectionImage.get(), nullptr);
  if (a.backgroundFrame == nullptr) return 2;
  return 0;
}

// Copies the button addresses into the flat list the pen handlers walk; ownership stays with the
// group arrays. The list has to be filled exactly: 3 + 3 + 3 + 4 + 4 = 17 entries, then the start
// button at index 17, the last of kSelectionButtonCount. A new group needs a larger count. PenDown
// and PenUp stop at the first shown button under the pen, so the order decides who wins where two
// overlap.
void FillSelectionButtons() {
  SceneAssets& a = sceneAssets;
  size_t next = 0;
  // Generic because groups of kColumns and kModes buttons are different array types.
  const auto add = [&](const auto& group) {
    for (const ButtonPtr& b : group) a.selectionButtons[next++] = b.get();
  };
  add(a.thumbButtons);
  add(a.markOneButtons);
  add(a.markTwoButtons);
  add(a.modeSelectedButtons);
  add(a.modeDeselectedButtons);
  a.selectionButtons[next] = a.startButton.get();
}

// Builds the close button step by step, without a sprite set: picture, mask, sprite, button. Each
// step uses the one before it, so the first failure returns 2 at once.
int BuildCloseButton(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  constexpr PackageEntryNeed button = *FindPackageEntry("XButton.png");
  constexpr PackageEntryNeed buttonMask = *FindPackageEntry("XButtonA.png");
  a.xButtonImage = LoadPicture(dc, button.name, button.width, button.height, 0);
  if (a.xButtonImage == nullptr || a.xButtonImage->DisplayPixels() == nullptr) return 2;
  a.xButtonMask = LoadPicture(dc, buttonMask.name, buttonMask.width, buttonMask.height, 1);
  // A mask is loaded with maskOnly 1, so its success is looked for in the alpha bytes and not in
  // the display pixels.
  if (a.xButtonMask == nullptr || a.xButtonMask->AlphaBytes() == nullptr) return 2;
  a.xButtonSprite = MakeWholeSprite(a.xButtonImage.get(), a.xButtonMask.get());
  if (a.xButtonSprite == nullptr) return 2;
  a.xButton =
      platform::MakeOrNull<Button>(a.xButtonSprite.get(), nullptr, CloseClicked, nullptr, nullptr);
  if (a.xButton == nullptr) return 2;
  // Placed from the right edge of the display: a sprite 30 wide on a display 800 wide would land
  // at 800 - 30 - 5 = 765. OnCloseCorner lets the margin to its right count as the button too.
  a.xButton->ShowAt(DisplayWidth() - a.xButtonSprite->Width() - kCloseButtonMargin, kCloseButtonY,
                    0);
  return 0;
}

// A divider set of one entry, and the second line as a plain sprite made from the first.
int BuildDivider(platform::DeviceContext dc, const SpriteSetRow& row, const char* name,
                 DecodedImagePtr* image, std::array<SpritePtr, 2>& dividers) {
  const char* names[] = {name};
  const SpriteSetRow rows[] = {row};
  AnimatedSpritePtr first;
  int result =
      render::BuildSpriteSet(dc, 1, image, nullptr, &first, names, nullptr, rows, nullptr, nullptr);
  dividers[0] = std::move(first);
  if (result != 0) return result;
  // Reads through dividers[0], so the result check above has to come first.
  dividers[1] = render::MakeSpriteFrom(*dividers[0]);
  return dividers[1] == nullptr ? 2 : 0;
}

// Builds the two line pairs and the back button of the game screen. The back button is not in
// selectionButtons; the pen handlers reach it through its own slot.
int BuildGameItems(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  constexpr const char* kHorizontal = "Divider_Horizontal.png";
  constexpr const char* kVertical = "Divider_Vertical.png";
  int result =
      BuildDivider(dc, WholeRowOf(kHorizontal), kHorizontal, &a.hDividerImage, a.hDividers);
  if (result != 0) return result;
  result = BuildDivider(dc, WholeRowOf(kVertical), kVertical, &a.vDividerImage, a.vDividers);
  if (result != 0) return result;
  const char* names[] = {"BackButton.png"};
  const char* maskNames[] = {"BackButton_Alpha.png"};
  constexpr SpriteSetRow rows[] = {WholeRowOf("BackButton.png")};
  return render::BuildSpriteSet(dc, 1, &a.backButtonImage, &a.backButtonMask, &a.backButtonSprite,
                                names, maskNames, rows, &a.backButton, BackClicked);
}

}  // namespace

// Each step runs only if the one before returned 0. A failure leaves the finished slots filled, so
// cleaning up is left to ReleaseSceneAssets.
int LoadSceneAssets(platform::DeviceContext deviceContext) {
  if (programPackage == nullptr || programPackage->file == nullptr) return 2;
  int result = PaintFirstBackground(deviceContext);
  if (result == 0) result = BuildScore(deviceContext);
  if (result == 0) result = BuildChoices(deviceContext);
  if (result == 0) result = BuildWordsAndFrames(deviceContext);
  if (result != 0) return result;
  // Has to follow a successful BuildChoices, as it copies plain addresses: run earlier, it would
  // fill the list with nulls.
  FillSelectionButtons();
  result = BuildCloseButton(deviceContext);
  if (result == 0) result = BuildGameItems(deviceContext);
  if (result != 0) return result;
  return 0;
}

void ReleaseSceneAssets() {
  if (programPackage != nullptr) ClosePackage(programPackage);
  // The fresh value also nulls the plain pointers: selectionButtons and the two indicators.
  sceneAssets = {};
}

}  // namespace screens
