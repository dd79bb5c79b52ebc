// The headless and recording message services.
#include "vexa/ui/message_service.h"

#include <gtest/gtest.h>

namespace vexa::ui {
namespace {

TEST(MessageService, HeadlessWritesCaptionAndTextAndGivesDefaultAnswer) {
  HeadlessMessageService s;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(s.Show("Save changes?", "Vexa", MessageIcon::Question, MessageButtons::YesNo), MessageResult::Yes);
  EXPECT_FALSE(s.raisedProblem());
  EXPECT_EQ(s.Show("Copy error file a in b", "error", MessageIcon::Error), MessageResult::Ok);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Vexa] Save changes?\n[error] Copy error file a in b\n");
  EXPECT_TRUE(s.raisedProblem());
}

TEST(MessageService, RecorderAnswersFromScriptThenByDefault) {
  RecordingMessageService s;
  s.ScriptAnswer(MessageResult::No);
  EXPECT_EQ(s.Show("a", "c", MessageIcon::Question, MessageButtons::YesNo), MessageResult::No);
  EXPECT_EQ(s.Show("b", "c", MessageIcon::Question, MessageButtons::YesNo), MessageResult::Yes);
  ASSERT_EQ(s.shown.size(), 2u);
  EXPECT_EQ(s.shown[1].text, "b");
}

}  // namespace
}  // namespace vexa::ui
