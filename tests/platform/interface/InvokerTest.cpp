#include "ControlWindow.h"

#include <Invoker.h>

namespace {

constexpr uint32 kSent = 'sent';

class InvokerTest : public ControlWindowTest { };

TEST_F(InvokerTest, InvokeNeedsAMessageAndALiveTarget)
{
    Show();
    BInvoker invoker;
    EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE);
    invoker.SetMessage(new BMessage(kSent));
    EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);

    // A target in a window that has gone is refused, not written to.
    auto* other = new BWindow(BRect(0, 0, 50, 50), "other", B_TITLED_WINDOW, 0);
    other->Show();
    Recorder stranded;
    ASSERT_TRUE(other->Lock());
    other->AddHandler(&stranded);
    EXPECT_EQ(invoker.SetTarget(&stranded), B_OK);
    other->RemoveHandler(&stranded);
    other->Quit();
    EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);
    EXPECT_TRUE(stranded.fMessages.empty());

    BLooper notItsLooper("not its looper");
    EXPECT_EQ(invoker.SetTarget(&fRecorder, &notItsLooper), B_MISMATCHED_VALUES);
}

// Programs set targets while they build their views, before the target
// belongs to a looper; the message reaches it once it does.
TEST_F(InvokerTest, ATargetThatJoinsALooperLaterIsReached)
{
    Show();
    Recorder late;
    BInvoker invoker(new BMessage(kSent), &late);
    EXPECT_TRUE(invoker.HasTarget());
    EXPECT_EQ(invoker.Target(), &late);
    Locked([&] { fWindow->AddHandler(&late); });
    EXPECT_EQ(invoker.Invoke(), B_OK);
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] {
        ASSERT_EQ(late.fMessages.size(), 1u);
        EXPECT_EQ(late.fMessages[0].what, kSent);
        EXPECT_TRUE(late.fMessages[0].HasInt64("when"));
        fWindow->RemoveHandler(&late);
    });
}

} // namespace
