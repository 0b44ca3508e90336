// A device root whose COM1: is a fake receiver's pseudo-terminal, for tests that read the
// receiver through the real serial path.
#pragma once

#include "cvnFakeReceiver.h"
#include "cvnHostSerial.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

namespace cvntest {

class FakeReceiverRootTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ASSERT_TRUE(receiver.Ready());
        cvnHost::SetSerialDevice(u"COM1:", receiver.DevicePath());
    }
    void TearDown() override
    {
        cvnHost::SetSerialDevice(u"COM1:", "");
        DeviceRootTest::TearDown();
    }

    FakeReceiver receiver;
};

}  // namespace cvntest
