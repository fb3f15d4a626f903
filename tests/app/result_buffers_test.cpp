// The texts large results are written in: which are kept for the next
// result, and how much is held beyond the texts shown.

#include "app/result_buffers.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace runeweave {
namespace {

constexpr std::size_t kKeep = 1000;

const QChar* Data(const QString& text) { return text.constData(); }

// The output box shows one result while the next is made: two texts take
// turns, and the one shown is never the one written in.
TEST(ResultBuffersTest, TwoTextsTakeTurns) {
  ResultBuffers buffers(kKeep);
  QString shown = buffers.Take(4000);
  ASSERT_EQ(shown.size(), 4000);
  EXPECT_EQ(buffers.SpareWanted(), 4000u);  // nothing yet for the second result
  QString spare = ResultBuffers::NewText(4000);
  ResultBuffers::BringIn(spare, [] { return false; });
  EXPECT_EQ(spare.size(), 4000);
  const QChar* first = Data(shown);
  const QChar* second = Data(spare);
  buffers.GiveBack(std::move(spare));
  EXPECT_EQ(buffers.SpareWanted(), 0u);

  // Results a few units longer and shorter, as typing makes them.
  for (const std::size_t units : {4009u, 4000u, 4009u, 3990u}) {
    QString next = buffers.Take(units);
    ASSERT_EQ(next.size(), static_cast<qsizetype>(units));
    EXPECT_NE(Data(next), Data(shown));
    EXPECT_EQ(Data(next), Data(shown) == first ? second : first);
    std::swap(shown, next);
    buffers.GiveBack(std::move(next));  // the box let go of it
    EXPECT_EQ(buffers.SpareWanted(), 0u);
  }
}

// A text something else still holds (the box, or the user's copy) is not
// written in again.
TEST(ResultBuffersTest, AHeldTextIsNotKept) {
  ResultBuffers buffers(kKeep);
  QString result = buffers.Take(4000);
  const QString held = result;
  buffers.GiveBack(std::move(result));
  EXPECT_EQ(buffers.spareRoom(), 0u);
  EXPECT_EQ(buffers.SpareWanted(), 4000u);
  EXPECT_NE(Data(buffers.Take(4000)), Data(held));
}

// At most one spare, and only one of about the newest result's size: held
// beyond the texts shown is at most a quarter more than one result.
TEST(ResultBuffersTest, AtMostOneSpareOfAboutTheNewestSize) {
  ResultBuffers buffers(kKeep);
  (void)buffers.Take(4000);
  buffers.GiveBack(ResultBuffers::NewText(4000));
  const std::size_t room = buffers.spareRoom();
  EXPECT_GE(room, 4000u);
  buffers.GiveBack(ResultBuffers::NewText(4000));  // one is kept already
  EXPECT_EQ(buffers.spareRoom(), room);
  buffers.GiveBack(ResultBuffers::NewText(2000));  // too small for the newest
  EXPECT_EQ(buffers.spareRoom(), room);

  // The results become much smaller: the spare goes, and a text of the old
  // size given back is not kept for them.
  QString small = buffers.Take(2500);
  EXPECT_EQ(buffers.spareRoom(), 0u);
  buffers.GiveBack(ResultBuffers::NewText(4000));
  EXPECT_EQ(buffers.spareRoom(), 0u);
  buffers.GiveBack(std::move(small));
  EXPECT_LE(buffers.spareRoom(), 2500u + 2500u / 4);
  EXPECT_GE(buffers.spareRoom(), 2500u);

  // Below the size worth keeping, nothing is kept or wanted.
  (void)buffers.Take(kKeep - 1);
  EXPECT_EQ(buffers.spareRoom(), 0u);
  EXPECT_EQ(buffers.SpareWanted(), 0u);
  buffers.GiveBack(ResultBuffers::NewText(kKeep - 1));
  EXPECT_EQ(buffers.spareRoom(), 0u);
}

// Once let go (the window idle for long), nothing is kept, not even a
// spare made meanwhile, until results come again.
TEST(ResultBuffersTest, ClearKeepsNothingUntilTheNextResult) {
  ResultBuffers buffers(kKeep);
  (void)buffers.Take(4000);
  buffers.GiveBack(ResultBuffers::NewText(4000));
  buffers.Clear();
  EXPECT_EQ(buffers.spareRoom(), 0u);
  EXPECT_EQ(buffers.SpareWanted(), 0u);
  buffers.GiveBack(ResultBuffers::NewText(4000));
  EXPECT_EQ(buffers.spareRoom(), 0u);
  (void)buffers.Take(4000);
  EXPECT_EQ(buffers.SpareWanted(), 4000u);
}

}  // namespace
}  // namespace runeweave
