#include "tui/app/bindings.h"

#include <gtest/gtest.h>

#include "tui/kit/keys.h"

namespace {

namespace key = kit::key;

TEST(Bindings, TheKeyBarShowsF1ToF10InOrderAndAClickHitsTheKeyUnderIt) {
  const model::ViewOptions view;
  const screen::KeyBarSlots slots = app::KeyBarFor(view);
  const char* const labels[] = {"Help  ", "Write ", "EdBit ", "EdISO ", "EdHex ",
                                "-->-->", "PosLog", "LSBiso", "FindSE", "Fill0"};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(slots[k].text, labels[k]) << "F" << k + 1;
    // Relies on the codes of F1 to F10 being consecutive.
    const uint8_t fn = static_cast<uint8_t>(key::kF1 + k);
    // A slot is eight columns wide: F1 covers columns 1 to 8, F10 covers 73 to 80. Both edges of
    // each slot are tried.
    EXPECT_EQ(app::KeyBarCodeAt(1 + 8 * k), fn);
    EXPECT_EQ(app::KeyBarCodeAt(8 + 8 * k), fn);
    EXPECT_NE(app::BindingFor(fn).label, nullptr);
  }
}

TEST(Bindings, TheToggledViewChangesItsLabelsAndTheLogicColour) {
  const model::ViewOptions view{.forwardDirection = false, .positiveLogic = false, .lsbFirst = false};
  const screen::KeyBarSlots slots = app::KeyBarFor(view);
  EXPECT_EQ(slots[5].text, "<--<--");
  EXPECT_EQ(slots[6].text, "NegLog");
  EXPECT_EQ(slots[6].attr, 0x39);
  EXPECT_EQ(app::KeyBarFor({})[6].attr, 0x3C);
  EXPECT_EQ(slots[7].text, "MSBrev");
}

TEST(Bindings, ACharacterEqualToAScanCodeIsThatKey) {
  // Characters and scan codes share one code space: F1 has scan code 0x3B, which is also the
  // semicolon, and Del has 0x53, which is also a capital S.
  const std::pair<uint8_t, uint8_t> same[] = {{';', key::kF1}, {'D', key::kF10}, {'S', key::kDel}, {'I', key::kPgUp}};
  for (auto [typed, scan] : same) {
    EXPECT_EQ(app::BindingFor(typed).command, app::BindingFor(scan).command) << typed;
    EXPECT_EQ(app::BindingFor(typed).before, app::BindingFor(scan).before) << typed;
    EXPECT_EQ(app::BindingFor(typed).after, app::BindingFor(scan).after) << typed;
  }
}

TEST(Bindings, ClearingAroundTheCommandsThatNeedIt) {
  struct Case {
    uint8_t code;
    app::Clear before, after;
  };
  using enum app::Clear;
  // PgUp clears afterwards but PgDn does not, so a shorter text after PgDn leaves the tail of the
  // longer one on the screen.
  const Case cases[] = {{'r', kBoth, kNothing}, {'l', kBoth, kNothing},       {key::kF9, kBoth, kNothing},
                        {'5', kNothing, kBoth}, {'f', kNothing, kBoth},       {'i', kNothing, kBoth},
                        {'x', kNothing, kBoth}, {'k', kNothing, kDataWindow}, {'c', kNothing, kBitField},
                        {key::kPgUp, kNothing, kBoth}, {key::kPgDn, kNothing, kNothing}, {'w', kNothing, kNothing}};
  for (const Case& c : cases) {
    EXPECT_EQ(app::BindingFor(c.code).before, c.before) << int(c.code);
    EXPECT_EQ(app::BindingFor(c.code).after, c.after) << int(c.code);
  }
}

TEST(Bindings, TheMainPromptNamesTheKeysInTheirPlaces) {
  EXPECT_EQ(app::MainPrompt(), "< > ^ v Home End Del PgUp PgDwn F1...F10 0...9 Enter r/w b/i/x/k c f s/l p q");
}

TEST(Bindings, EachHelpLineStartsItsTextInTheTwelfthColumn) {
  const auto lines = app::HelpLines();
  // The count has to change with the help text when a line is added or removed.
  ASSERT_EQ(lines.size(), 19u);
  for (const std::string& line : lines) {
    // Index 10 is the eleventh column. It must stay blank, so the key names have at most ten
    // columns, and each line needs at least twelve characters.
    EXPECT_EQ(line[10], ' ') << line;
    EXPECT_NE(line[11], ' ') << line;
  }
}

}  // namespace
