/*
 * Walks a vector with four inline places through growth to the heap, copy, move, insertion,
 * erasure and its return to inline storage.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/SmallVector.h"

TEST(SmallVector, GrowsPastItsInlineRoomAndCopiesBothWays) {
  SmallVector<int, 4> v;
  for (int i = 0; i < 4; ++i) v.push_back(i);
  EXPECT_TRUE(v.IsInline());
  v.push_back(v[0]);  // element of the buffer that moves
  EXPECT_FALSE(v.IsInline());
  EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{0, 1, 2, 3, 0}));
  // Declarators are initialised left to right, so copy is taken before v is moved from.
  SmallVector<int, 4> copy = v, moved = std::move(v);
  EXPECT_TRUE(copy == moved);
  moved.insert(moved.begin(), 9);
  // Leaves {9, 1, 2, 3, 0}.
  moved.erase(moved.begin() + 1);
  EXPECT_EQ(moved.front(), 9);
  EXPECT_EQ(moved.size(), 5u);
  SmallVector<int, 4> small{1, 2};
  copy = small;
  EXPECT_EQ(copy.size(), 2u);
  moved = std::move(small);
  EXPECT_TRUE(moved.IsInline());
  EXPECT_EQ(moved.back(), 2);
  moved.resize(6, 7);
  EXPECT_EQ(moved[5], 7);
  moved.pop_back();
  moved.clear();
  EXPECT_TRUE(moved.empty());
}
