// The main of every test executable: runs each test between two resets of the statics of the
// layers the executable links (SANDREACH_TEST_RESET names the deepest: engine, record or game),
// so no test sees what an earlier one left behind and no fixture resets statics by hand.
#include <gtest/gtest.h>

#include "engine/StaticReset.h"
#if SANDREACH_TEST_RESET >= 1
#include "player/RecordStatics.h"
#endif
#if SANDREACH_TEST_RESET >= 2
#include "game/ResetAllStatics.h"
#endif

namespace {

void Reset() {
#if SANDREACH_TEST_RESET >= 2
  ResetAllStatics();
#elif SANDREACH_TEST_RESET >= 1
  ResetRecordStatics();
  eng::ResetStatics();
#else
  eng::ResetStatics();
#endif
}

class ResetAround : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { Reset(); }
  void OnTestEnd(const ::testing::TestInfo&) override { Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAround);
  return RUN_ALL_TESTS();
}
