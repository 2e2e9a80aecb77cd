#include "progression/settings.h"

#include <gtest/gtest.h>

#include "progression/menu_world.h"

namespace lk::test {
namespace {
TEST(SettingsTest, Smoke) {
  MenuWorld w;
  w.start_menu();
  EXPECT_EQ(w.at("Canvas/Currency").get_component<Text>()->text, "0");
}
}  // namespace
}  // namespace lk::test
